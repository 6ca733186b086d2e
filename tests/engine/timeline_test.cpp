// Timelines of scene files: clips played once and looped, holding a frame, two timelines of
// one file on one node, and the "anim" trace event.
#include "engine/timeline.h"

#include <gtest/gtest.h>

#include "engine/scene.h"
#include "engine/scene_loader.h"
#include "engine/sprite.h"
#include "tests/support/scene_fixture.h"

using namespace eng;
using testing_support::SceneTest;

namespace {

class TimelineTest : public SceneTest {
 protected:
  // Loads the compiled file NAME.csb into a running scene.
  Node* show(const std::string& name) {
    compile(name);
    auto scene = std::make_unique<Scene>("Test");
    Node* root = scene->add(load_scene_file(name + ".csb"));
    // Moving the scene hands over only the unique_ptr, so root stays valid for as long as the
    // running scene keeps the node.
    director().run_first(std::move(scene));
    return root;
  }
};

TEST_F(TimelineTest, PlayedOnceStopsOnItsLastFrameAndLoopedWraps) {
  struct Case {
    const char* clip;
    bool loop;
    // frame counts from the start of the file and not of the clip: "Loop" reports 29 after 9 steps
    // because it begins at 20.
    int steps, frame;
    bool playing;
  };
  // "Loop" repeats every 10 frames from 20, so 33 steps make three whole rounds and leave 23, the
  // same as 13 steps. "Once" ends at 10, where playing() is already false, and 40 steps take it no
  // further.
  const Case cases[] = {
      {"Once", false, 0, 0, true},    {"Once", false, 5, 5, true},  {"Once", false, 10, 10, false},
      {"Once", false, 40, 10, false}, {"Loop", true, 9, 29, true},  {"Loop", true, 10, 20, true},
      {"Loop", true, 13, 23, true},   {"Loop", true, 33, 23, true}, {"Late", false, 40, 240, false},
  };
  Node* clock = show("clock");
  Timeline* t = Timeline::attach(*clock, "clock.csb");
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.clip) + " after " + std::to_string(c.steps));
    // One timeline serves all the cases, so play() must start its clip afresh whatever frame the
    // case before it stopped on.
    t->play(c.clip, c.loop);
    steps(c.steps);
    EXPECT_EQ(t->frame(), c.frame);
    EXPECT_EQ(t->playing(), c.playing);
  }
  t->play("Once", false);
  steps(5);
  EXPECT_FLOAT_EQ(clock->child("Hand")->position().x, 50);
  steps(20);
  EXPECT_FLOAT_EQ(clock->child("Hand")->position().x, 100);
}

TEST_F(TimelineTest, HoldsAFrameAndResumesToTheEnd) {
  Node* clock = show("clock");
  auto* face = dynamic_cast<Sprite*>(clock->child("Face"));
  Node* hand = clock->child("Hand");
  Timeline* t = Timeline::attach(*clock, "clock.csb");
  t->play("Loop", true);
  steps(3);
  t->stop();
  // Frame 220 lies outside "Loop", the clip last played, so a hold is not bound to that clip's
  // range. The next thirty steps must not advance it.
  t->hold(220);
  steps(30);
  EXPECT_EQ(t->frame(), 220);
  EXPECT_FALSE(t->playing());
  EXPECT_EQ(hand->opacity(), 220);
  EXPECT_FLOAT_EQ(hand->position().x, 100);  // after its last key
  EXPECT_FLOAT_EQ(face->rotation(), 90);
  EXPECT_EQ(face->image(), "face.png");
  // Goes on from the held frame and neither returns to "Loop" nor wraps: ten steps reach 230, and
  // fifteen more would make 245 but stop at 240.
  t->resume();
  steps(10);
  EXPECT_EQ(hand->opacity(), 220);  // a step key holds until the next key
  EXPECT_EQ(face->image(), "face_late.png");
  steps(15);
  EXPECT_EQ(t->frame(), 240);
  EXPECT_FALSE(t->playing());
  EXPECT_EQ(hand->opacity(), 255);
}

TEST_F(TimelineTest, PauseResumeAndActionsLeaveItAlone) {
  Node* clock = show("clock");
  Timeline* t = Timeline::attach(*clock, "clock.csb");
  t->play("Once", false);
  steps(3);
  t->pause();
  steps(5);
  EXPECT_EQ(t->frame(), 3);
  t->resume();
  // Clearing the node's actions must not stop the clip: the two steps below still take it from
  // frame 3 to 5.
  clock->stop_all_actions();
  steps(2);
  EXPECT_EQ(t->frame(), 5);
  EXPECT_TRUE(t->playing());
}

TEST_F(TimelineTest, TwoTimelinesOfOneFileOnOneNode) {
  compile("girl");
  Node* girl = show("menu")->child("Girl");
  Timeline* breathing = Timeline::attach(*girl, "girl.csb");
  Timeline* waving = Timeline::attach(*girl, "girl.csb");
  breathing->hold(0);
  waving->hold(0);
  breathing->play("Breathing", true);
  waving->play("Wave", false);
  // Both timelines move parts of the same node at once, each with its own clip and frame: the body
  // follows one while the arm follows the other.
  steps(5);
  EXPECT_FLOAT_EQ(girl->child("Body")->scale_x(), 1.5f);
  EXPECT_FLOAT_EQ(girl->child("Arm")->rotation(), 50);
  EXPECT_EQ(girl->opacity(), 169);  // the root's track moves the node it runs on
  steps(7);
  EXPECT_EQ(breathing->frame(), 2);
  EXPECT_EQ(waving->frame(), 29);
  EXPECT_FLOAT_EQ(girl->child("Arm")->rotation(), 0);
  EXPECT_GT(girl->child("Body")->scale_x(), 1.0f);
}

TEST_F(TimelineTest, EachStartIsAnAnimEventAndUnknownNamesAreReported) {
  Node* clock = show("clock");
  Timeline* t = Timeline::attach(*clock, "clock.csb");
  t->play("Loop", true);
  steps(2);
  // An unknown name leaves the running clip alone, so the frame still reads 20 + 2 = 22. It adds
  // an error but no anim event, hence two events for three play() calls.
  t->play("Missing", false);
  EXPECT_EQ(t->frame(), 22);
  EXPECT_TRUE(t->playing());
  t->play("Once", false);
  auto anims = events("anim");
  ASSERT_EQ(anims.size(), 2u);
  EXPECT_EQ(anims[0].str("file"), "clock.csb");
  EXPECT_EQ(anims[0].str("node"), "Clock");
  EXPECT_EQ(anims[0].str("name"), "Loop");
  EXPECT_EQ(std::get<bool>(anims[0].fields["loop"]), true);
  EXPECT_EQ(anims[1].str("name"), "Once");
  EXPECT_EQ(std::get<bool>(anims[1].fields["loop"]), false);
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_EQ(errors()[0], "timeline clock.csb on node \"Clock\": no animation \"Missing\"");
}

TEST_F(TimelineTest, AMissingTargetIsReportedAndItsTrackSkipped) {
  // Compiled here because show() is not used: this scene gets a bare node without the children
  // that the tracks name.
  compile("clock");
  auto scene = std::make_unique<Scene>("Test");
  Node* other = scene->add(std::make_unique<Node>());
  other->set_name("Other");
  director().run_first(std::move(scene));
  Timeline* t = Timeline::attach(*other, "clock.csb");
  t->play("Once", false);
  steps(12);
  EXPECT_EQ(t->frame(), 10);
  ASSERT_EQ(errors().size(), 2u);  // "Hand" and "Face", each once
  EXPECT_EQ(
      errors()[0],
      "timeline clock.csb on node \"Other\": node \"Hand\" not found; its tracks are skipped");
}

}  // namespace
