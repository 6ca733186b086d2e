#pragma once
// The shopping job: after an opening in which two passengers walk past the shop, a girl and
// then a boy each ask for seven goods, one at a time; the child drags the good under the star
// into the customer's trolley.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/action.h"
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
  std::array<eng::Node*, kItems> girlItems{}, boyItems{};
  std::array<bool, kItems> girlItemAvailable{}, boyItemAvailable{};
  std::array<bool, kItems> girlItemDragging{}, boyItemDragging{};
  int selectedGirlItem = 0, selectedBoyItem = 0;
  std::array<eng::Vec2, kItems> girlItemHome{}, boyItemHome{};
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
  // The girl and the boy are alike; this names one customer's members.
  struct Customer {
    std::array<eng::Node*, kItems>& items;
    std::array<bool, kItems>& available;
    std::array<bool, kItems>& dragging;
    int& selected;
    std::array<eng::Vec2, kItems>& home;
    eng::Node*& trolley;
    eng::Node*& star;
    eng::Timeline*& character;  // timeline B: walking, asking, the happy jump
    eng::Timeline*& bubble;
    const char* dropAnimation;
    bool isGirl;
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
  int heldZ_ = 0;

  Customer girl_{
      girlItems,   girlItemAvailable, girlItemDragging, selectedGirlItem,    girlItemHome,
      girlTrolley, girlStar,          girlB_,           girlBubbleTimeline_, "girlitemDrop",
      true};
  Customer boy_{boyItems,   boyItemAvailable, boyItemDragging, selectedBoyItem,    boyItemHome,
                boyTrolley, boyStar,          boyB_,           boyBubbleTimeline_, "BoyitemDrop",
                false};
};
