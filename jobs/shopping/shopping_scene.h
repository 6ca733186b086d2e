#pragma once
// The shopping job: after an opening in which two passengers walk past the shop, a girl and
// then a boy each ask for seven goods, one at a time; the child drags the good under the star
// into the customer's trolley.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/action.h"
#include "framework/drag_items.h"
#include "framework/job_scene.h"

class GamePlaySceneShopping : public JobScene {
 public:
  static constexpr int kItems = 7;

  GamePlaySceneShopping();
  // The label of its scene, by which the autoplay finds its player.
  static constexpr const char* kLabel = "GamePlaySceneShopping";
  static std::unique_ptr<eng::Scene> createScene();
  // Its built-in player (shopping_player.cpp).
  static std::unique_ptr<framework::JobPlayer> createPlayer();
  static std::unique_ptr<GamePlaySceneShopping> create(eng::PhysicsWorld* world);

  eng::Node* backPanel = nullptr;
  std::array<eng::Node*, 2> passengers{};
  eng::Node* girl = nullptr;
  eng::Node* boy = nullptr;
  eng::Node* girlBubble = nullptr;
  eng::Node* boyBubble = nullptr;
  // The seven goods each customer asks for, dragged into her or his trolley: girlItems,
  // girlItemAvailable, girlItemDragging, selectedGirlItem and girlItemHome (and the boy's) are
  // girlGoods' (boyGoods') items, itemAvailable, itemDragging, selectedItem and itemHome.
  framework::DragItems girlGoods, boyGoods;
  eng::Node* girlTrolley = nullptr;
  eng::Node* boyTrolley = nullptr;
  eng::Node* girlStar = nullptr;
  eng::Node* boyStar = nullptr;
  eng::Node* handPointer = nullptr;

 protected:
  void setUpJob() override;
  void opening() override;
  bool jobTouchBegan(eng::Vec2 point) override;
  void jobTouchMoved(eng::Vec2 point) override;
  void jobTouchEnded(eng::Vec2 point) override;
  void addExtrasAfterCompletionParticle() override;
  void openLevelUp() override;

 private:
  // The girl and the boy are alike: one customer, set up with the job.
  struct Customer {
    framework::DragItems* goods = nullptr;
    eng::Node* trolley = nullptr;
    eng::Node* star = nullptr;
    eng::Timeline* character = nullptr;  // timeline B: walking, asking, the happy jump
    eng::Timeline* bubble = nullptr;
    const char* dropAnimation = nullptr;
    bool isGirl = false;
  };

  bool pickUp(Customer& c, int i, eng::Vec2 point);
  void hold(Customer& c, eng::Vec2 point);
  void letGo(Customer& c);
  void land(Customer& c, int k);
  // From the bubble showing good `item` to that good being offered.
  eng::ActionPtr askFor(Customer& c, int item);
  void offer(Customer& c, int item);
  eng::ActionPtr handOver();
  eng::ActionPtr ending();

  eng::Timeline* backTimeline_ = nullptr;
  std::array<eng::Timeline*, 2> passengerA_{}, passengerB_{};
  eng::Timeline* girlA_ = nullptr;
  eng::Timeline* girlB_ = nullptr;
  eng::Timeline* boyA_ = nullptr;
  eng::Timeline* boyB_ = nullptr;
  eng::Timeline* boyBubbleTimeline_ = nullptr;
  eng::Timeline* girlBubbleTimeline_ = nullptr;
  eng::Timeline* handTimeline_ = nullptr;
  // The local z of each of the fourteen goods at rest: a held one is drawn over them all, and
  // rests again once it is in the trolley or home.
  std::vector<int> goodsZ_;

  Customer girl_, boy_;
};
