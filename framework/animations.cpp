/*
 * Forwards scene changes to the director, keeps the touch flag in the engine's store, and builds
 * two repeating node animations from engine actions.
 */
#include "framework/animations.h"

#include "keys/keys.h"
#include "engine/action.h"
#include "engine/engine.h"

Animations::Animations() {
  enableSceneTouch();
}

void Animations::runScene(std::unique_ptr<eng::Scene> scene) {
  eng::engine().director().replace(std::move(scene));
}

void Animations::runWithInterScene(std::unique_ptr<eng::Scene> scene) {
  eng::engine().director().replace(std::move(scene));
}

void Animations::enableSceneTouch() {
  eng::engine().store().set_bool(keys::touchState, true);
}

void Animations::disableSceneTouch() {
  eng::engine().store().set_bool(keys::touchState, false);
}

bool Animations::isSceneTouchEnable() {
  // Without a stored value, touches count as enabled.
  return eng::engine().store().get_bool(keys::touchState, true);
}

void Animations::scaleUpDown(eng::Node* node, float d, float a, float b) {
  using namespace eng::act;
  // The easing wraps the whole sequence, not each scale, so it bends the timing of the waits too.
  // One cycle takes four times d: 2 seconds for d = 0.5.
  node->run(forever(
      eased(eng::Easing::BounceInOut, seq(wait(d), scale_to(d, a), wait(d), scale_to(d, b)))));
}

void Animations::playAnimation(eng::Node* node, int count, const std::string& prefix, float delay,
                               int repeat, bool reverse) {
  std::vector<std::string> images;
  auto frame = [&](int n) { return prefix + std::to_string(n) + ".png"; };
  // A count of 4 gives images 1, 2, 3 forward but 3, 2, 1, 0 reversed; a count of 1 gives none
  // forward and only image 0 reversed.
  if (reverse) {
    for (int n = count - 1; n >= 0; --n) images.push_back(frame(n));
  } else {
    for (int n = 1; n <= count - 1; ++n) images.push_back(frame(n));
  }
  node->run(
      eng::act::repeat(eng::act::frames(std::move(images), delay), static_cast<uint32_t>(repeat)));
}
