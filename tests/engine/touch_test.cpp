/*
 * Drives the engine's touch dispatcher directly and checks who receives a touch, in which order,
 * and when nobody does. Listeners hang on nodes of a scene and write their calls into one shared
 * log, which a test compares as a whole, so a surplus call fails as surely as a lacking one. Menu
 * presses and the back key go through the same dispatcher.
 */
#include <gtest/gtest.h>

#include "engine/scene.h"
#include "engine/sprite.h"
#include "tests/support/fixture.h"

using namespace eng;

namespace {

class TouchTest : public testing_support::EngineTest {
 protected:
  TouchTest() {
    auto s = std::make_unique<Scene>("Test");
    scene_ = s.get();
    director().run_first(std::move(s));
  }
  // The body runs before log_ is destroyed, so the shutdown comes while the list that the handlers
  // reach through this still exists.
  ~TouchTest() override { director().shutdown(); }
  // A listener on a new node at z that records what it gets and takes touches if `take`.
  Node* listen(const std::string& name, int z, bool take, bool swallow) {
    Node* n = scene_->add(std::make_unique<Node>(), z);
    TouchHandlers h;
    h.swallow = swallow;
    // name and take are captured by value, since the handler outlives this call.
    h.began = [this, name, take](Vec2) {
      log_.push_back(name + " began");
      return take;
    };
    h.moved = [this, name](Vec2) { log_.push_back(name + " moved"); };
    h.ended = [this, name](Vec2) { log_.push_back(name + " ended"); };
    h.cancelled = [this, name](Vec2) { log_.push_back(name + " cancelled"); };
    engine().touches().add(*n, std::move(h));
    return n;
  }
  Scene* scene_;
  std::vector<std::string> log_;
};

TEST_F(TouchTest, FrontMostFirstAndSwallowingStopsTheRest) {
  listen("back", 0, true, false);
  listen("front", 5, true, true);
  // Ranks between the other two by z but is never asked, because the front listener takes the
  // touch and swallows it.
  listen("middle", 2, false, false);
  auto& t = engine().touches();
  t.begin({1, 1});
  t.move({2, 2});
  t.end({2, 2});
  EXPECT_EQ(log_, (std::vector<std::string>{"front began", "front moved", "front ended"}));
}

TEST_F(TouchTest, NonSwallowingTakersAllGetTheTouch) {
  listen("back", 0, true, false);
  listen("front", 5, true, false);
  auto& t = engine().touches();
  t.begin({1, 1});
  t.cancel({1, 1});
  EXPECT_EQ(log_, (std::vector<std::string>{"front began", "back began", "front cancelled",
                                            "back cancelled"}));
}

TEST_F(TouchTest, RemovingEveryListenerInsideBeganEndsTheTouchQuietly) {
  Node* n = scene_->add(std::make_unique<Node>(), 1);
  TouchHandlers h;
  // Empties the dispatcher in the middle of its own dispatch and still claims the touch; neither
  // this node's ended nor the began of the listener behind it may follow.
  h.began = [this](Vec2) {
    engine().touches().remove_all();
    return true;
  };
  h.ended = [this](Vec2) { log_.push_back("ended"); };
  engine().touches().add(*n, std::move(h));
  listen("behind", 0, true, false);
  engine().touches().begin({1, 1});
  engine().touches().end({1, 1});
  EXPECT_TRUE(log_.empty());
  EXPECT_EQ(engine().touches().count(), 0u);
}

TEST_F(TouchTest, NoTouchBeginsDuringASceneFade) {
  auto next = std::make_unique<Scene>("Next");
  Node* n = next->add(std::make_unique<Node>());
  TouchHandlers h;
  h.began = [this](Vec2) {
    log_.push_back("next began");
    return true;
  };
  engine().touches().add(*n, std::move(h));
  director().replace(std::move(next));
  // The change of scene is still under way here, so this touch reaches nobody; half a second later
  // the same point is answered.
  engine().touches().begin({1, 1});
  engine().touches().end({1, 1});
  EXPECT_TRUE(log_.empty());
  seconds(0.5);
  engine().touches().begin({1, 1});
  EXPECT_EQ(log_, std::vector<std::string>{"next began"});
}

TEST_F(TouchTest, MenuPressesAnItemOnReleaseAndNotWhenHiddenOrDisabled) {
  int presses = 0;
  auto menu = std::make_unique<Menu>();
  auto item = std::make_unique<MenuItem>("", "", [&](MenuItem*) { ++presses; });
  item->set_size({50, 50});
  item->set_position(100, 100);
  MenuItem* it = menu->add_item(std::move(item));
  Menu* m = scene_->add(std::move(menu), 2);
  auto& t = engine().touches();
  auto tap = [&](Vec2 p) {
    t.begin(p);
    t.end(p);
  };
  tap({100, 100});
  EXPECT_EQ(presses, 1);
  tap({200, 200});
  EXPECT_EQ(presses, 1);
  m->set_visible(false);
  tap({100, 100});
  m->set_visible(true);
  m->set_enabled(false);
  tap({100, 100});
  EXPECT_EQ(presses, 1);
  m->set_enabled(true);
  // A press needs the release on the item too: this touch begins on it but ends at (300, 300).
  t.begin({100, 100});
  t.move({300, 300});
  t.end({300, 300});
  EXPECT_EQ(presses, 1);
  it->set_scale(0);
  tap({100, 100});
  EXPECT_EQ(presses, 1);
}

TEST_F(TouchTest, BackKeyGoesToTheLastOwner) {
  Node* a = scene_->add(std::make_unique<Node>());
  Node* b = scene_->add(std::make_unique<Node>());
  engine().touches().add_back_key(*a, [&] { log_.push_back("a"); });
  engine().touches().add_back_key(*b, [&] { log_.push_back("b"); });
  engine().touches().back_key();
  // Each press goes to one owner, the last added; with its node gone, the key falls back to the
  // one before.
  b->remove_from_parent();
  engine().touches().back_key();
  EXPECT_EQ(log_, (std::vector<std::string>{"b", "a"}));
}

}  // namespace
