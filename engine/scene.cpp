/*
 * Gives a scene its fixed size; physics() stays null unless physics was asked for.
 */
#include "engine/scene.h"

namespace eng {

Scene::Scene(std::string label, bool with_physics)
    : label_(std::move(label)),
      physics_(with_physics ? std::make_unique<PhysicsWorld>() : nullptr) {
  set_size({960, 640});
}

}  // namespace eng
