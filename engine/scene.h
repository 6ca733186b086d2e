#pragma once
// A scene is the root of what is shown; a layer is a full-screen node for a scene's content.
#include <memory>
#include <string>

#include "engine/node.h"
#include "engine/physics.h"

namespace eng {

class Scene : public Node {
 public:
  // `label` names the scene in the trace (the class of its content).
  explicit Scene(std::string label, bool with_physics = false);
  const std::string& label() const { return label_; }
  PhysicsWorld* physics() const { return physics_.get(); }

 private:
  std::string label_;
  std::unique_ptr<PhysicsWorld> physics_;
};

class Layer : public Node {
 public:
  Layer() { set_size({960, 640}); }
};

}  // namespace eng
