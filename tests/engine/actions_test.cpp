/*
 * Runs actions on a node of a live scene and checks the frame at which their effects show. Time
 * moves only when a test steps the director, 30 frames to the second, so durations turn into exact
 * frame counts. Calls placed inside sequences write the current frame or a counter into local
 * variables, which the test reads after stepping. The later tests cover what a call may do while
 * its own sequence is running: stop it, remove its node or start further actions.
 */
#include <gtest/gtest.h>

#include "engine/action.h"
#include "engine/scene.h"
#include "tests/support/fixture.h"

using namespace eng;
using testing_support::EngineTest;

namespace {

class ActionsTest : public EngineTest {
 protected:
  // The raw pointers are taken before the scene moves into the director, which owns it from then
  // on. The scene has to be running, or stepping would not reach the node.
  ActionsTest() {
    auto s = std::make_unique<Scene>("Test");
    scene_ = s.get();
    node_ = scene_->add(std::make_unique<Node>());
    director().run_first(std::move(s));
  }
  Scene* scene_;
  Node* node_;
};

TEST_F(ActionsTest, ChainOfWaitsFiresAtTheExactSum) {
  // The value -1 stands for a call that never ran, as no frame has that number.
  int64_t fired_at = -1;
  node_->run(act::seq(act::wait(1), act::wait(0.5), act::wait(3.0),
                      act::call([&] { fired_at = director().frames(); })));
  steps(200);
  EXPECT_EQ(fired_at, 135);  // 4.5 s
}

TEST_F(ActionsTest, LeftoverTimeCarriesIntoTheNextStep) {
  // 0.05 s waits do not fall on frames; carried over, twenty of them still end at 1 s.
  std::vector<ActionPtr> v;
  // One wait of 0.05 s is 1.5 frames. Rounded up singly, twenty would take 40 frames; with the
  // remainder handed on they take 30.
  for (int i = 0; i < 20; ++i) v.push_back(act::wait(0.05));
  int64_t fired_at = -1;
  v.push_back(act::call([&] { fired_at = director().frames(); }));
  node_->run(act::sequence(std::move(v)));
  steps(60);
  EXPECT_EQ(fired_at, 30);
}

TEST_F(ActionsTest, MoveScaleFadeReachTheirEnds) {
  node_->run(act::together(act::move_to(0.5, {100, 50}), act::scale_to(0.5, 2, 3),
                           act::fade_to(0.5, 10), act::rotate_to(0.5, 90),
                           act::tint_to(0.5, {10, 20, 30})));
  // The actions last 15 frames, so after 7 the node must be strictly between its ends, and the 8
  // steps below complete them.
  steps(7);
  EXPECT_GT(node_->position().x, 0);
  EXPECT_LT(node_->position().x, 100);
  steps(8);
  EXPECT_EQ(node_->position(), (Vec2{100, 50}));
  EXPECT_FLOAT_EQ(node_->scale_x(), 2);
  EXPECT_FLOAT_EQ(node_->scale_y(), 3);
  EXPECT_EQ(node_->opacity(), 10);
  EXPECT_FLOAT_EQ(node_->rotation(), 90);
  EXPECT_EQ(node_->color(), (Color3{10, 20, 30}));
  // Finished actions are taken off the node.
  EXPECT_EQ(node_->action_count(), 0u);
}

TEST_F(ActionsTest, RepeatForeverKeepsGoingAndRepeatNStops) {
  int forever_count = 0, three_count = 0;
  node_->run(act::forever(act::seq(act::wait(0.1), act::call([&] { ++forever_count; }))));
  node_->run(act::repeat(act::seq(act::wait(0.1), act::call([&] { ++three_count; })), 3));
  // A round lasts 0.1 s, or 3 frames, so 300 frames hold exactly 100 rounds and any drift would
  // change the count. The endless action is the one still on the node at the end.
  seconds(10);
  EXPECT_EQ(forever_count, 100);
  EXPECT_EQ(three_count, 3);
  EXPECT_EQ(node_->action_count(), 1u);
}

TEST(Easing, CurvesStartAtZeroEndAtOneAndPassTheirKnownPoints) {
  struct Case {
    Easing e;
    float t, value;
  };
  // Some values by hand: the cubic curve is 4t³ in its first half, so 0.25 gives 0.0625, and by
  // symmetry 0.75 gives 0.9375. QuadOut at 0.5 is 1 - 0.5², or 0.75.
  const Case cases[] = {
      {Easing::CubicInOut, 0, 0},
      {Easing::CubicInOut, 0.25f, 0.0625f},
      {Easing::CubicInOut, 0.5f, 0.5f},
      {Easing::CubicInOut, 0.75f, 0.9375f},
      {Easing::CubicInOut, 1, 1},
      {Easing::BounceInOut, 0, 0},
      {Easing::BounceInOut, 0.25f, (1 - 0.765625f) / 2},  // half of the bounce-out at 0.5
      {Easing::BounceInOut, 0.5f, 0.5f},
      {Easing::BounceInOut, 1, 1},
      {Easing::SineInOut, 0, 0},
      {Easing::SineInOut, 0.5f, 0.5f},
      {Easing::SineInOut, 1, 1},
      {Easing::QuadOut, 0.5f, 0.75f},
      {Easing::QuadOut, 1, 1},
      {Easing::BackOut, 0, 0},
      {Easing::BackOut, 1, 1},
  };
  for (auto& c : cases) EXPECT_NEAR(ease(c.e, c.t), c.value, 1e-5) << int(c.e) << " at " << c.t;
  EXPECT_GT(ease(Easing::BackOut, 0.7f), 1);  // it overshoots before settling
}

TEST_F(ActionsTest, EasedSequenceEndsAtItsLastValue) {
  // The four steps last 1.2 s together and the curve bends the time of the whole. Its bounces run
  // backwards at places, so the sequence must cope with that and still end on the last value.
  node_->run(act::eased(Easing::BounceInOut, act::seq(act::wait(0.3), act::scale_to(0.3, 1.1f),
                                                      act::wait(0.3), act::scale_to(0.3, 1.0f))));
  seconds(0.6);
  EXPECT_NE(node_->scale_x(), 1.0f);
  seconds(0.6);
  EXPECT_FLOAT_EQ(node_->scale_x(), 1.0f);
}

TEST_F(ActionsTest, ActionsDieWithTheirNodeAndItsCallsNeverRun) {
  bool ran = false;
  node_->run(act::seq(act::wait(0.5), act::call([&] { ran = true; })));
  // Three frames are 0.1 s, so the wait of 0.5 s is still running when the node is removed.
  steps(3);
  node_->remove_from_parent();
  steps(30);
  EXPECT_FALSE(ran);
}

TEST_F(ActionsTest, ACallMayStopEveryActionOfItsNode) {
  bool after = false;
  // Both calls take no time and would run in the same frame. Stopping has to take effect inside
  // the running sequence, not just from the next frame.
  node_->run(
      act::seq(act::call([&] { node_->stop_all_actions(); }), act::call([&] { after = true; })));
  steps(2);
  EXPECT_FALSE(after);
  EXPECT_EQ(node_->action_count(), 0u);
}

// Unlike stop_all_actions, a removal lets the rest of the sequence run in this frame. The last
// check asks the scene, since node_ no longer points to a live node.
TEST_F(ActionsTest, ACallMayRemoveItsOwnNode) {
  bool ran = false;
  node_->run(
      act::seq(act::call([&] { node_->remove_from_parent(); }), act::call([&] { ran = true; })));
  steps(2);
  EXPECT_TRUE(ran);  // the sequence finishes its frame; the node is destroyed after it
  EXPECT_EQ(scene_->children().size(), 0u);
}

TEST_F(ActionsTest, ScheduleRunsEveryIntervalUntilTheNodeGoes) {
  int calls = 0;
  node_->schedule("poll", 0.2, [&](double) { ++calls; });
  // The first call comes after one full interval: at 0.2, 0.4, 0.6, 0.8 and 1 s. A call at the
  // start as well would make six.
  seconds(1);
  EXPECT_EQ(calls, 5);
  node_->remove_from_parent();
  seconds(1);
  EXPECT_EQ(calls, 5);
}

TEST_F(ActionsTest, FramesShowEachImageForItsDelay) {
  // Frames change a sprite's image; on a plain node they only pass the time.
  node_->run(act::seq(act::frames({"a.png", "b.png", "c.png"}, 0.5),
                      act::call([&] { node_->set_name("done"); })));
  // Three images of 0.5 s each fill exactly 1.5 s, and the new name shows that the sequence got
  // past them.
  seconds(1.5);
  EXPECT_EQ(node_->name(), "done");
}

}  // namespace

namespace {

TEST_F(ActionsTest, AnActionStartedFromACallBeginsWithTheNextFrame) {
  // A chain of steps that each start the next from a call, as a loading bar does.
  int64_t fired_at = -1;
  // The function refers to itself, so it needs a declared type and is captured by reference. The
  // count is captured by value because the parameter is gone when the call runs. Ten links of 3
  // frames make 30; a frame lost per link would give 40.
  std::function<void(int)> link = [&](int left) {
    if (left == 0) {
      fired_at = director().frames();
      return;
    }
    node_->run(act::seq(act::wait(0.1), act::call([&, left] { link(left - 1); })));
  };
  link(10);
  steps(60);
  EXPECT_EQ(fired_at, 30);
}

}  // namespace

namespace {

// An action started from a call at frame 30: its steps that take no time run in that frame,
// its timed steps from the next one, whichever node it runs on.
TEST_F(ActionsTest, AnActionStartedDuringAFrameBeginsAtThatMoment) {
  // The targets differ in where the frame stands when the action starts: the caller is being
  // stepped, the sibling still has its turn to come, and the child did not exist when the frame
  // began.
  enum class Target { Caller, LaterSibling, NewChild };
  struct Case {
    const char* name;
    Target target;
    bool zero_wait_first;
  };
  const Case cases[] = {
      {"the calling node", Target::Caller, false},
      {"a node stepped after the caller", Target::LaterSibling, false},
      {"a node added by the call", Target::NewChild, false},
      {"a node added by the call, a zero wait first", Target::NewChild, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    node_->stop_all_actions();
    Node* sibling = scene_->add(std::make_unique<Node>());
    int64_t first = -1, second = -1;
    // Capturing the loop's locals by reference works because the call runs within the same turn of
    // the loop, during the 60 steps below.
    auto start = [&] {
      Node* target = c.target == Target::Caller         ? node_
                     : c.target == Target::LaterSibling ? sibling
                                                        : node_->add(std::make_unique<Node>());
      std::vector<ActionPtr> steps;
      if (c.zero_wait_first) steps.push_back(act::wait(0));
      steps.push_back(act::call([&] { first = director().frames(); }));
      steps.push_back(act::wait(0.5));
      steps.push_back(act::call([&] { second = director().frames(); }));
      target->run(act::sequence(std::move(steps)));
    };
    // The director's frame count runs on from case to case, so the expected frames are relative to
    // this one.
    int64_t begin = director().frames();
    node_->run(act::seq(act::wait(1), act::call(start)));
    steps(60);
    // The call comes after 1 s, 30 frames on, and the wait of 0.5 s adds 15. If the target also
    // received the time of the frame it was started in, the second value would be 44.
    EXPECT_EQ(first, begin + 30);
    EXPECT_EQ(second, begin + 45);
    // The sibling and any child added by the call are removed so that the next case starts with
    // the one node.
    sibling->remove_from_parent();
    node_->remove_all_children();
  }
}

}  // namespace
