#pragma once
// The repairing job: four tools used in order on a train with a crack in its paint (the
// battery opens a panel of six cells, the brush rubs the crack away, the light opens a panel
// of a bulb and two plugs, the flag finishes), then the child decorates the train from four
// sets of pictures and may photograph it. The job has no end of its own: the child leaves
// with home or with the gated next button.
#include <array>
#include <memory>
#include <string>

#include "framework/drag_items.h"
#include "framework/job_scene.h"

namespace eng {
class Sprite;
class Timeline;
}  // namespace eng

class GamePlaySceneRepairing : public JobScene {
 public:
  static constexpr int kTools = 4;
  static constexpr int categoryCount = 4;
  static constexpr int pageCount = 2;
  static constexpr int perPage = 3;

  GamePlaySceneRepairing();
  // The label of its scene, by which the autoplay finds its player.
  static constexpr const char* kLabel = "GamePlaySceneRepairing";
  static std::unique_ptr<eng::Scene> createScene();
  // Its built-in player (repairing_player.cpp).
  static std::unique_ptr<framework::JobPlayer> createPlayer();
  static std::unique_ptr<GamePlaySceneRepairing> create(eng::PhysicsWorld* world);

  // The picture grid: the thumbnails of `category` and `page` shown, or all hidden.
  void gridFun();
  void gridFunOut();
  // Flies picture `imagePath` from `start` (layer space) onto `target`, which then shows it.
  void updateTexture(int category, const std::string& imagePath, eng::Sprite* target,
                     eng::Vec2 start);
  // The end of the screen capture the camera asked for.
  void onScreenShot(bool success, const std::string& path);

  // A panel whose parts are dragged one at a time into their own slots (battery, light).
  struct Tray : framework::DragItems {
    eng::Node* node = nullptr;
    eng::Timeline* timeline = nullptr;
  };

  eng::Node* background = nullptr;
  eng::Node* flag = nullptr;
  eng::Node* train = nullptr;
  eng::Node* girl = nullptr;
  eng::Node* crack = nullptr;
  // The four tools "btn" + i, each dragged onto its place "dummy" + i: tools, toolTargets,
  // toolAvailable, toolDragging, selectedTool and toolHome are its items, targets,
  // itemAvailable, itemDragging, selectedItem and itemHome.
  framework::DragItems toolBar;
  eng::Node* paint = nullptr;
  bool rubbing = false;
  Tray battery, light;
  std::array<eng::Node*, 3> sparks{};
  eng::Node* terminal = nullptr;
  eng::Node* hand = nullptr;

  // Decoration.
  eng::Node* dressUp = nullptr;
  eng::Node* buttonFrame = nullptr;
  eng::Node* grid = nullptr;
  eng::Node* nextPage = nullptr;
  eng::Node* previousPage = nullptr;
  std::array<eng::Node*, categoryCount> decoButtons{};
  std::array<eng::Sprite*, categoryCount> decoTargets{};
  std::array<bool, categoryCount> decoAvailable{};
  bool gridOpen = false;
  int category = 0;
  int page = 0;
  std::array<std::array<std::array<eng::Sprite*, perPage>, pageCount>, categoryCount> thumbnails{};
  std::array<std::string, categoryCount> categoryFolder;

  // The photo.
  eng::Sprite* cameraButton = nullptr;
  eng::Node* snapshotPanel = nullptr;
  eng::Node* snapshotFrame = nullptr;
  eng::Sprite* pic = nullptr;
  eng::Node* saveButton = nullptr;
  eng::Node* closeButton = nullptr;

 protected:
  void setUpJob() override;
  void opening() override;
  bool jobTouchDeclinedBeforeSparkle(eng::Vec2 p) override;
  bool jobTouchBegan(eng::Vec2 p) override;
  void jobTouchMoved(eng::Vec2 p) override;
  void jobTouchEnded(eng::Vec2 p) override;
  void addExtrasBeforeNext() override;
  void addExtrasAfterFrame() override;
  // The job ends in its open decoration stage and never opens the popup.
  void openLevelUp() override {}

 private:
  eng::Timeline* rootTimeline() const { return mainTimeline(); }
  void playDecoSound();

  // The tools (repairing_tools.cpp).
  bool pickUpTool(eng::Vec2 p);
  void holdTool(eng::Vec2 p);
  void letToolGo();
  void dropBattery();
  void rub();
  void dropLight();
  void dropFlag();

  // The battery and light panels (repairing_trays.cpp).
  void setUpTrays();
  bool pickUpPart(eng::Vec2 p);
  void holdPart(eng::Vec2 p);
  void letPartGo();
  void landBattery(int k);
  void landLight(int k);
  void lightPartHeld();
  void lightPartPutDown(int k);

  // Decoration (repairing_decoration.cpp).
  void setUpDecoration();
  // The decoration buttons, page buttons and thumbnails; the result is the touch's.
  bool decorate(eng::Vec2 p);

  // The photo (repairing_photo.cpp).
  void takePhoto();
  void showButtons();
  // The snapshot panel's save and close buttons; true when one was hit (the touch declined).
  bool touchSnapshot(eng::Vec2 world);

  eng::Timeline* backTimeline_ = nullptr;
  eng::Timeline* trainTimeline_ = nullptr;
  eng::Timeline* girlIdle_ = nullptr;
  eng::Timeline* girlAction_ = nullptr;
  eng::Timeline* dressUpTimeline_ = nullptr;
  eng::Timeline* snapshotTimeline_ = nullptr;
};
