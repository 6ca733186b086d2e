#pragma once
// The bag-loading job: after the child taps the train button the train pulls in, and a boy,
// a girl and the train driver come one after the other, each with five bags on the luggage
// cart. The child drags every bag onto its place in the train, a few at a time; the train
// pulls forward between loads and leaves at the end.
#include <array>
#include <initializer_list>
#include <memory>

#include "engine/action.h"
#include "framework/drag_items.h"
#include "framework/job_scene.h"

namespace eng {
class ParticleSystem;
class Timeline;
}  // namespace eng

class GamePlaySceneBagloading : public JobScene {
 public:
  static constexpr int kBags = 15;
  static constexpr int kTravellers = 3;

  GamePlaySceneBagloading();
  // The label of its scene, by which the autoplay finds its player.
  static constexpr const char* kLabel = "GamePlaySceneBagloading";
  static std::unique_ptr<eng::Scene> createScene();
  // Its built-in player (bagloading_player.cpp).
  static std::unique_ptr<framework::JobPlayer> createPlayer();
  static std::unique_ptr<GamePlaySceneBagloading> create(eng::PhysicsWorld* world);

  eng::Node* trainButton = nullptr;
  eng::Node* backBg = nullptr;
  eng::Node* flag = nullptr;
  std::array<eng::Node*, kTravellers> travellers{};  // the boy, the girl, the driver
  eng::ParticleSystem* star = nullptr;
  eng::Node* trainBg = nullptr;
  eng::Node* itemBg = nullptr;  // the luggage cart the bags are dragged from
  std::array<eng::Node*, kBags> loadedBags{};
  bool trainButtonReady = false;
  // The cart's bags, each with its target in the train: selectedItem, itemAvailable,
  // itemDragging and itemHome.
  framework::DragItems bags;
  // Landed; the first bag of a batch is cleared again when its batch completes.
  std::array<bool, kBags> itemPlaced{};

 protected:
  void setUpJob() override;
  void opening() override;
  bool jobTouchBegan(eng::Vec2 point) override;
  void jobTouchMoved(eng::Vec2 point) override;
  void jobTouchEnded(eng::Vec2 point) override;
  void openLevelUp() override;

 private:
  eng::Timeline* rootTimeline() const { return mainTimeline(); }
  static int group(int k) { return k / 5; }

  bool tapTrainButton(eng::Vec2 point);
  void pickUp(eng::Vec2 point);
  void land(int k);
  // The traveller's five bags can be taken and the targets of their first batch open.
  void openBags(int traveller);
  void setTargets(std::initializer_list<int> off, std::initializer_list<int> on);
  bool allPlaced(std::initializer_list<int> ks) const;
  void playPutting();

  // What a landed bag sets off, per traveller.
  void boyReacts();
  void girlReacts(int k);
  void driverReacts(int k);

  eng::Timeline* backTimeline_ = nullptr;
  std::array<eng::Timeline*, kTravellers> idle_{}, action_{};
  eng::Timeline* trainTimeline_ = nullptr;
  eng::Timeline* panelTimeline_ = nullptr;
};
