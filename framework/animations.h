#pragma once
// The second base of every scene: scene changes, the global touch lock and two small
// animation helpers.
#include <memory>
#include <string>

#include "engine/scene.h"
#include "framework/load_banner.h"
#include "framework/music.h"

class Animations : public loadBanner {
 public:
  // Every new scene starts with touches accepted.
  Animations();

  // Both replace the running scene with a 0.5 s fade through black; the second shows no
  // advertisement of its own either.
  void runScene(std::unique_ptr<eng::Scene> scene);
  void runWithInterScene(std::unique_ptr<eng::Scene> scene);

  // The touch lock lives in the store, so it outlasts scenes.
  void enableSceneTouch();
  void disableSceneTouch();
  bool isSceneTouchEnable();

  // An endless pulse: [wait d; scale to a over d; wait d; scale to b over d], bounce-eased.
  void scaleUpDown(eng::Node* node, float d, float a, float b);
  // Plays prefix + n + ".png": n = 1 .. count-1, or count-1 down to 0 when reversed, delay
  // seconds a frame, `repeat` times taken as unsigned (so -1 is in effect forever).
  void playAnimation(eng::Node* node, int count, const std::string& prefix, float delay, int repeat,
                     bool reverse);

  Music animationsMusic;
};
