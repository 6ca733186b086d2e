#pragma once
// The cleaning job: six tools offered one after another, each opening one stage (the
// dustbin panel, the brush, the duster, the board panel, the track panel, the petrol
// nozzle), then the level-up popup for job 1.
#include <array>
#include <memory>
#include <vector>

#include "framework/drag_items.h"
#include "framework/job_scene.h"

namespace eng {
class ParticleSystem;
class Timeline;
}  // namespace eng

class GamePlaySceneCleaning : public JobScene {
 public:
  GamePlaySceneCleaning();
  // The label of its scene, by which the autoplay finds its player.
  static constexpr const char* kLabel = "GamePlaySceneCleaning";
  static std::unique_ptr<eng::Scene> createScene();
  // Its built-in player (cleaning_player.cpp).
  static std::unique_ptr<framework::JobPlayer> createPlayer();
  static std::unique_ptr<GamePlaySceneCleaning> create(eng::PhysicsWorld* world);

  // A panel in which pieces are put in place one at a time (dustbin, board, track).
  struct Panel : framework::DragItems {
    eng::Node* node = nullptr;
    eng::Timeline* timeline = nullptr;
    eng::ParticleSystem* star = nullptr;
  };

  // The six tools "btn" + i, tapped or dragged: tools, toolAvailable, toolDragging,
  // selectedTool and toolHome are its items, itemAvailable, itemDragging, selectedItem and
  // itemHome.
  framework::DragItems toolBar;
  int brushRubCount = 0, dusterRubCount = 0;
  std::array<eng::Node*, 3> dirt{};
  std::array<bool, 3> dirtClean{};
  std::array<eng::Node*, 3> rubEffects{};
  eng::Node* spider = nullptr;
  eng::Node* dusterEffect = nullptr;
  eng::Node* fuelCap = nullptr;
  eng::Node* back = nullptr;
  eng::Node* girl = nullptr;
  eng::Node* train = nullptr;
  eng::Timeline* backTimeline = nullptr;
  eng::Timeline* girlATimeline = nullptr;
  eng::Timeline* girlBTimeline = nullptr;
  eng::Timeline* trainTimeline = nullptr;
  Panel dustbin, board, track;

 protected:
  void setUpJob() override;
  void opening() override;
  bool jobTouchBegan(eng::Vec2 p) override;
  void jobTouchMoved(eng::Vec2 p) override;
  void jobTouchEnded(eng::Vec2 p) override;
  void openLevelUp() override;

 private:
  void offerTool(int i);
  void letToolGo();
  void playPraise();

  // The rubbing and petrol stages, on every move of a dragged tool.
  void rubWithBrush(eng::Vec2 p);
  void rubWithDuster(eng::Vec2 p);
  void fillPetrol(eng::Vec2 p);

  // The panels.
  void setUpPanel(Panel& panel, const char* node, const char* file, int items,
                  const char* target_prefix, int first_target);
  void openDustbin();
  void openBoard();
  void openTrack();
  bool pickUpItem(eng::Vec2 p);
  void holdItem(eng::Vec2 p);
  bool letItemGo();
  void landBinItem(int k);
  void landBoardItem(int k);
  void landTrackItem(int k);
  void offerPanelItem(Panel& panel, int k);
};
