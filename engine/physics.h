#pragma once
// Just enough of a physics world for a scene to own one and a node to carry a static body.
// Nothing moves and no contacts are reported: the game uses none.
#include <memory>
#include <vector>

#include "engine/geometry.h"

namespace eng {

struct Material {
  float density = 0, restitution = 0, friction = 0;
};

struct EdgeBox {
  Size size;
  Material material;
  float border = 1;
};

class PhysicsWorld {
 public:
  void add(const EdgeBox& body) { bodies_.push_back(body); }
  const std::vector<EdgeBox>& bodies() const { return bodies_; }

 private:
  std::vector<EdgeBox> bodies_;
};

}  // namespace eng
