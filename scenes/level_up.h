#pragma once
// The popup a finished job lays over itself: a short reward animation, then home (the
// job selection), replay (the same job) and next (the following job in the sequence).
#include <memory>

#include "engine/scene.h"
#include "engine/touch.h"
#include "framework/animations.h"
#include "framework/music.h"
#include "framework/navigation.h"

namespace eng {
class Menu;
class ParticleSystem;
class Timeline;
}  // namespace eng

class LevelUp : public Animations, public Music {
 public:
  // The popup for job n over `layer`; a given menu is disabled and hidden.
  static std::unique_ptr<LevelUp> createLevelUp(eng::Menu* menu, eng::Node* layer, int n);
  static std::unique_ptr<LevelUp> create(eng::Menu* menu, eng::Node* layer, int n);
  bool init(eng::Menu* menu, eng::Node* layer, int n);
  // The popup over finished `job` at z 10, its reward animation started, with the buttons
  // that lead on.
  static LevelUp* openOver(JobScene& job, framework::PopupButtons buttons);

  // The reward animation; the buttons answer once it is over (after 1.48 s).
  void showLevel();
  // Hides every button of the popup.
  void returnnext();
  // Hides next and shows the second text instead of the first.
  void returncapture();
  // Changes to job n of the sequence; anything else does nothing.
  void runSceneNumber(int n);

  bool onTouchBegan(eng::Vec2 world);

  eng::Touches::Id touchListener = 0;
  eng::Node* hostLayer = nullptr;
  eng::Node* popupRoot = nullptr;
  eng::Timeline* popupTimeline = nullptr;
  eng::Node* homeBtn = nullptr;
  eng::Node* nextBtn = nullptr;
  eng::Node* replayBtn = nullptr;
  eng::Node* popupText = nullptr;
  eng::ParticleSystem* heart0Particle = nullptr;
  eng::ParticleSystem* heart1Particle = nullptr;
  eng::ParticleSystem* starParticle = nullptr;
  int level = 0;
  bool touchReady = false;
};
