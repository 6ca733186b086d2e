#pragma once
// The job selection: six boards on a station backdrop, three of them locked until a
// rewarded video has been watched, a highlight on the job after the one left last, and a
// home button back to the main menu.
#include <array>
#include <memory>

#include "engine/scene.h"
#include "framework/load_ad.h"
#include "framework/navigation.h"

namespace eng {
class ParticleSystem;
class Sprite;
class Timeline;
}  // namespace eng

class GamePlaySceneSelection : public loadAd {
 public:
  static std::unique_ptr<eng::Scene> createScene();
  static std::unique_ptr<GamePlaySceneSelection> create();
  bool init();
  // Copies the video keys and hides the locks they open.
  void collectData(double dt);

  void on_enter() override;
  void on_enter_finished() override;
  bool onTouchBegan(eng::Vec2 world);
  void onTouchMoved(eng::Vec2 world);
  void onTouchEnded(eng::Vec2 world);

  eng::Node* selectionRoot = nullptr;
  eng::Timeline* selectionTimeline = nullptr;
  eng::Node* buttonPanel = nullptr;
  eng::Timeline* buttonTimeline = nullptr;
  eng::Timeline* highlightTimeline = nullptr;
  std::array<eng::Node*, 6> boards{};
  // The locks of boards 4, 5 and 6: "lock1", "lock2", "lock".
  std::array<eng::Node*, 3> locks{};
  eng::Sprite* homeButton = nullptr;
  eng::ParticleSystem* touchParticle = nullptr;
  bool unlocked10 = false, unlocked20 = false, unlocked30 = false;

 private:
  // Board 1..6: opens its job, or asks for the video that unlocks it.
  void chooseBoard(int board);
  // Does nothing without a scene to go to.
  void leaveTo(framework::SceneFactory next);
};
