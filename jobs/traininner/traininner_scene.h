#pragma once
// The train-interior job: six station buttons light up one after the other. The hand shower
// is dropped on the dirt, the sponge rubs it away; then four panels: six gears onto their
// places, the steering wheel from two tray items and a colour, three wires in order, and the
// key that starts the train. The level-up popup for job 5 follows.
#include <array>
#include <memory>

#include "engine/action.h"
#include "framework/drag_items.h"
#include "framework/job_scene.h"

namespace eng {
class ParticleSystem;
class Sprite;
class Timeline;
}  // namespace eng

class GamePlaySceneTrainInner : public JobScene {
 public:
  static constexpr int kButtons = 6, kGears = 6, kColours = 6;

  GamePlaySceneTrainInner();
  // The label of its scene, by which the autoplay finds its player.
  static constexpr const char* kLabel = "GamePlaySceneTrainInner";
  static std::unique_ptr<eng::Scene> createScene();
  // Its built-in player (traininner_player.cpp).
  static std::unique_ptr<framework::JobPlayer> createPlayer();
  static std::unique_ptr<GamePlaySceneTrainInner> create(eng::PhysicsWorld* world);

  // A panel whose items are dragged onto their targets.
  struct Panel : framework::DragItems {
    eng::Node* node = nullptr;
    eng::Timeline* timeline = nullptr;
  };

  eng::Node* back = nullptr;
  eng::Timeline* firstBackTimeline = nullptr;   // the map
  eng::Timeline* secondBackTimeline = nullptr;  // the run of the train
  eng::Node* dust = nullptr;
  eng::Node* dustEffect = nullptr;

  // The station buttons and the two cleaning tools "btn" + i, tapped or dragged: buttons,
  // buttonAvailable, buttonDragging, selectedButton and buttonHome are its items,
  // itemAvailable, itemDragging, selectedItem and itemHome.
  framework::DragItems buttonBar;
  bool spongeSoundOn = false;

  // Gears: items "item" + k, targets the gear places "shadow" + k.
  Panel gearPanel;
  eng::ParticleSystem* gearStar = nullptr;
  std::array<bool, kGears> gearPlaced{};  // entry 0 is also the latch of the panel's end
  std::array<eng::Vec2, kGears> shadowPosition{};

  // Steering wheel: tray items "stringitem" + k onto "dummyitem" + k, then the colour.
  Panel steeringPanel;
  eng::Sprite* steeringWheel = nullptr;  // "stairing1", the wheel in the cab
  eng::Sprite* newWheel = nullptr;       // tray item 1, the wheel that is coloured
  eng::Node* tickButton = nullptr;
  eng::Node* colourGrid = nullptr;
  std::array<eng::Node*, kColours> colourCells{};
  bool tickReady = false;

  // Wires "item" + k onto "dummy" + k, in turn; keys "key" + k, only key 2 fits the keyhole.
  Panel wirePanel;
  Panel keyPanel;
  eng::Node* keyhole = nullptr;

 protected:
  void setUpJob() override;
  void opening() override;
  bool jobTouchBegan(eng::Vec2 p) override;
  void jobTouchMoved(eng::Vec2 p) override;
  void jobTouchEnded(eng::Vec2 p) override;
  void openLevelUp() override;

 private:
  eng::Timeline* rootTimeline() const { return mainTimeline(); }
  void setUpPanel(Panel& panel, const char* node, const char* file);
  void offerButton(int i);
  void playPuttingSound();
  // The snap-backs of a let-go item, in the order of the release.
  void letButtonGo();
  void letPanelItemGo();

  // The station buttons and the two cleaning tools: true when the touch is taken.
  bool pressButton(int i, eng::Vec2 p);
  void moveTool(eng::Vec2 p);
  void showerOnDirt();
  void rubWithSponge();

  // Panel openings, started by the station buttons 2 .. 5.
  void openGears();
  void openSteering();
  void openWires();
  void openKey();

  // Pick-ups (true when an item is picked up), landings, the colour cells and the tick.
  bool pickUpGear(eng::Vec2 p);
  bool pickUpTrayItem(eng::Vec2 p);
  void pickUpWireOrKey(eng::Vec2 p);
  void tapTick(eng::Vec2 p);
  void tapColours(eng::Vec2 p);
  void landGear(int k);
  eng::ActionPtr closeGears();
  void landTrayItem(int k);
  void landWire(int k);
  void insertKey();
};
