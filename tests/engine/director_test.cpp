/*
 * Follows scenes through their life in the director: first start, replacement with a fade, pause
 * and release. Each test scene holds one layer that appends its hooks to a log owned by the
 * fixture, so the order of the calls can be compared as a list. The times come from the trace
 * events "scene" and "entered", and steps move the clock by a thirtieth of a second. A replaced
 * scene lives on until the fade of 15 frames is over.
 */
#include <gtest/gtest.h>

#include "engine/action.h"
#include "engine/scene.h"
#include "tests/support/fixture.h"

using namespace eng;

namespace {

// A layer that writes its hooks into a shared log.
class HookLayer : public Layer {
 public:
  HookLayer(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {
    log_.push_back(name_ + " created");
  }
  ~HookLayer() override { log_.push_back(name_ + " released"); }
  void on_enter() override { log_.push_back(name_ + " entered"); }
  void on_enter_finished() override { log_.push_back(name_ + " finished"); }
  void on_exit() override { log_.push_back(name_ + " exited"); }

 private:
  std::string name_;
  // The log belongs to the fixture and must outlive the layer, whose destructor still writes to
  // it.
  std::vector<std::string>& log_;
};

class DirectorTest : public testing_support::EngineTest {
 protected:
  // This body runs before the members are destroyed, so the scenes are released while the log
  // still exists.
  ~DirectorTest() override { director().shutdown(); }  // the layers log into log_
  std::unique_ptr<Scene> scene(const std::string& name) {
    auto s = std::make_unique<Scene>(name);
    s->add(std::make_unique<HookLayer>(name, log_));
    return s;
  }
  std::vector<std::string> log_;
};

TEST_F(DirectorTest, FirstSceneEntersAndFinishesAtOnce) {
  director().run_first(scene("A"));
  EXPECT_EQ(log_, (std::vector<std::string>{"A created", "A entered", "A finished"}));
  auto entered = events("entered");
  ASSERT_EQ(entered.size(), 1u);
  EXPECT_EQ(entered[0].t, 0);
}

TEST_F(DirectorTest, ReplaceFadesHalfASecondWithBothScenesAlive) {
  director().run_first(scene("A"));
  steps(3);
  // The start of A is dropped, so the lists below begin with the change.
  log_.clear();
  director().replace(scene("B"));
  EXPECT_EQ(log_, (std::vector<std::string>{"B created", "B entered"}));
  EXPECT_TRUE(director().in_transition());
  steps(14);
  EXPECT_TRUE(director().in_transition());
  // The fade is darkest in the middle and clears in its second half. After 14 of 15 frames one
  // fifteenth is left, which on a half-length scale is 2/15, about 0.13.
  EXPECT_NEAR(director().fade_darkness(), 1.0 / 15 * 2, 0.01);
  steps(1);
  EXPECT_FALSE(director().in_transition());
  // The old scene exits before the new one is told it has finished entering, and it is destroyed
  // last.
  EXPECT_EQ(log_, (std::vector<std::string>{"B created", "B entered", "A exited", "B finished",
                                            "A released"}));
  auto scenes = events("scene"), entered = events("entered");
  ASSERT_EQ(scenes.size(), 2u);
  EXPECT_EQ(scenes[1].str("class"), "B");
  // Three steps before the change are 0.1 s, and the fade of 0.5 s puts the end at 0.6 s.
  EXPECT_NEAR(scenes[1].t, 0.1, 1e-9);
  EXPECT_NEAR(entered.back().t, 0.6, 1e-9);
}

TEST_F(DirectorTest, ChangeAskedFromAnActionFinishesHalfASecondLater) {
  director().run_first(scene("A"));
  Node* layer = director().scene()->children()[0].get();
  // The change is asked for in the middle of a frame, at 0.4 s. The fade must still take its full
  // half second from there and end at 0.9 s.
  layer->run(act::seq(act::wait(0.4), act::call([&] { director().replace(scene("B")); })));
  seconds(2);
  auto entered = events("entered");
  ASSERT_EQ(entered.size(), 2u);
  EXPECT_NEAR(events("scene")[1].t, 0.4, 1e-9);
  EXPECT_NEAR(entered[1].t, 0.9, 1e-9);
}

TEST_F(DirectorTest, OldSceneKeepsRunningItsActionsDuringTheFade) {
  director().run_first(scene("A"));
  Node* old_layer = director().scene()->children()[0].get();
  int ticks = 0;
  old_layer->run(act::forever(act::seq(act::wait(0.1), act::call([&] { ++ticks; }))));
  director().replace(scene("B"));
  seconds(1);
  EXPECT_EQ(ticks, 5);  // 0.5 s of fade, then the old scene is gone
}

TEST_F(DirectorTest, PausedNothingAdvances) {
  director().run_first(scene("A"));
  int calls = 0;
  director().scene()->run(act::seq(act::wait(0.2), act::call([&] { ++calls; })));
  director().pause();
  steps(30);
  // The frame count stands still too, so the pause stores up no time. After it the wait of 0.2 s
  // needs exactly its 6 frames.
  EXPECT_EQ(director().frames(), 0);
  EXPECT_EQ(calls, 0);
  director().resume();
  steps(6);
  EXPECT_EQ(calls, 1);
}

TEST_F(DirectorTest, SecondChangeDuringAFadeFinishesTheFirst) {
  director().run_first(scene("A"));
  director().replace(scene("B"));
  steps(5);
  // Only 5 of the 15 frames of the first fade have passed here. B is still brought to its entered
  // event before C takes over, so three events are recorded and none is skipped.
  director().replace(scene("C"));
  seconds(1);
  auto entered = events("entered");
  ASSERT_EQ(entered.size(), 3u);
  EXPECT_EQ(entered[1].str("class"), "B");
  EXPECT_EQ(entered[2].str("class"), "C");
  EXPECT_EQ(director().scene()->label(), "C");
}

}  // namespace
