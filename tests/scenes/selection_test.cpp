/*
 * Checks the scene where a job is chosen: open boards lead to their jobs, locked boards ask for a
 * video, and a highlight marks the board to play next. Taps go in through the fixture and their
 * effects are read back from the shared trace. Progress reaches the scene through stored keys or a
 * message from the Java side. Tests that depend on a key at creation set it first and then replace
 * the scene.
 */
#include "scenes/selection.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "bridge/java_link.h"
#include "engine/engine.h"
#include "tests/support/game_fixture.h"
#include "tests/support/stand_in_jobs.h"

namespace {

class SelectionTest : public testing_support::GameTest {
 protected:
  SelectionTest() {
    start(GamePlaySceneSelection::createScene());
    steps(1);
  }
  // The latest scene event names the scene now running; the constructor has started one, so the
  // list is not empty.
  std::string running() const { return events("scene").back().str("class"); }
  // What the taps since trace_[first] did: messages, sounds, keys and scene changes.
  std::vector<std::string> reactions_since(size_t first) const {
    static const std::set<std::string> kinds = {"send",  "effect", "stopEffects",
                                                "music", "key",    "scene"};
    std::vector<std::string> out;
    for (size_t i = first; i < trace_.size(); ++i) {
      const auto& e = trace_[i];
      if (!kinds.count(e.ev)) continue;
      // Joins the fields, of which an event fills at most one, so stopEffects leaves just its name
      // and a trailing space. Values of keys are left out, unlike in the popup's tests.
      out.push_back(e.ev + " " + e.str("text") + e.str("path") + e.str("class") + e.str("key"));
    }
    return out;
  }
  testing_support::StandInJobs jobs;
};

// One locked board with all that belongs to it. The lock nodes are not numbered like the boards:
// board4 has lock1, board5 has lock2 and board6 has lock.
struct LockCase {
  const char* board;
  const char* lock;
  const char* message;
  const char* code;
  const char* job;
};

class LockedBoardTest : public SelectionTest, public ::testing::WithParamInterface<LockCase> {};

INSTANTIATE_TEST_SUITE_P(
    BoardsFourToSix, LockedBoardTest,
    ::testing::Values(LockCase{"board4", "lock1", "callUnityAd30", "30", "StandInJob4"},
                      LockCase{"board5", "lock2", "callUnityAd20", "20", "StandInJob5"},
                      LockCase{"board6", "lock", "callUnityAd10", "10", "StandInJob6"}));

// Two taps must give two equal requests, so asking once does not block asking again. Since sounds,
// keys and scenes are collected too, the exact list also proves that the tap stays silent and
// changes nothing else.
TEST_P(LockedBoardTest, AsksForItsVideoOnEveryTapAndStays) {
  const LockCase& c = GetParam();
  size_t first = trace_.size();
  tap(center_of(c.board));
  tap(center_of(c.board));
  seconds(1);
  std::string request = std::string(R"({"calling_method_name":")") + c.message + R"("})";
  EXPECT_EQ(reactions_since(first),
            (std::vector<std::string>{"send " + request, "send " + request}));
  EXPECT_TRUE(node(c.lock)->visible());
  EXPECT_EQ(running(), "GamePlaySceneSelection");
}

TEST_P(LockedBoardTest, OpensWithinAFifthOfASecondOfTheWatchedVideoAndThenLeadsToItsJob) {
  const LockCase& c = GetParam();
  seconds(1);
  // A second has passed with the lock still shown, so its vanishing below comes from the message
  // and not from time.
  ASSERT_TRUE(node(c.lock)->visible());
  // For board5 the text becomes
  // {"calling_method_name":"returnFromUnity","calling_method_params":{"bundleid":"20"}}.
  bridge::receive_from_java(
      std::string(R"({"calling_method_name":"returnFromUnity","calling_method_params":)") +
      R"({"bundleid":")" + c.code + R"("}})");
  seconds(0.2);
  EXPECT_FALSE(node(c.lock)->visible());
  // Counted after the unlocking, so the check shows that the open board asks for no further video.
  size_t sends = sent().size();
  tap(center_of(c.board));
  EXPECT_EQ(sent().size(), sends);
  EXPECT_EQ(running(), c.job);
}

TEST_F(SelectionTest, AVideoWatchedElsewhereIsSeenWhenTheSelectionIsCreated) {
  // Has to be set before the new selection is built. Only the matching lock2 may be gone; the
  // other two stay.
  engine().store().set_bool("video20Viewed", true);
  director().replace(GamePlaySceneSelection::createScene());
  EXPECT_TRUE(node("lock1")->visible());
  EXPECT_FALSE(node("lock2")->visible());
  EXPECT_TRUE(node("lock")->visible());
}

class OpenBoardTest : public SelectionTest, public ::testing::WithParamInterface<int> {};

INSTANTIATE_TEST_SUITE_P(BoardsOneToThree, OpenBoardTest, ::testing::Values(1, 2, 3));

TEST_P(OpenBoardTest, LeavesForItsJob) {
  std::string board = "board" + std::to_string(GetParam());
  std::string job = "StandInJob" + std::to_string(GetParam());
  // Kept from before the tap, so the second tap lands on the same spot even though the scene is
  // changing.
  eng::Vec2 p = center_of(board);
  size_t first = trace_.size();
  tap(p);
  // The job's construction opens the touch lock.
  EXPECT_EQ(reactions_since(first),
            (std::vector<std::string>{"stopEffects ", "effect sounds/selection.mp3",
                                      "key touchState", "scene " + job}));
  // The selection's listeners are gone: a second tap during the fade changes nothing.
  tap(p);
  seconds(1);
  // The selection and one job; a second accepted tap would have added a third.
  EXPECT_EQ(events("scene").size(), 2u);
}

// "HandPointerPosition" -> the highlight that plays.
class HighlightTest : public SelectionTest,
                      public ::testing::WithParamInterface<std::pair<int, int>> {};

INSTANTIATE_TEST_SUITE_P(Positions, HighlightTest,
                         ::testing::Values(std::pair{0, 0}, std::pair{1, 1}, std::pair{2, 2},
                                           std::pair{3, 3}, std::pair{4, 4}, std::pair{5, 5},
                                           std::pair{6, 0}));

// The number of the job left last picks the next board: position 3 plays circle3 and the ring
// rests on board4. Position 6 has no board after it and wraps to circle0 on board1.
TEST_P(HighlightTest, GoesToTheBoardAfterTheJobLeftLast) {
  auto [position, circle] = GetParam();
  engine().store().set_int("HandPointerPosition", position);
  // The fixture's own selection has already played animations, so those logged before the
  // replacement are skipped.
  size_t first = events("anim").size();
  director().replace(GamePlaySceneSelection::createScene());
  seconds(0.5);
  std::vector<std::string> played;
  auto anims = events("anim");
  for (size_t i = first; i < anims.size(); ++i)
    if (anims[i].str("file") == "selectionButton.csb" && anims[i].str("name") != "ButtonAni")
      played.push_back(anims[i].str("name"));
  EXPECT_EQ(played, std::vector<std::string>{"circle" + std::to_string(circle)});
  // The ring stays on that board once it has pulsed.
  seconds(3.5);
  eng::Node* highlight = node("highlight");
  EXPECT_TRUE(highlight->visible());
  eng::Vec2 board = node("board" + std::to_string(circle + 1))->position();
  EXPECT_FLOAT_EQ(highlight->position().x, board.x);
  EXPECT_FLOAT_EQ(highlight->position().y, board.y);
}

TEST_F(SelectionTest, TheHomeButtonComesBeforeAnyBoard) {
  // A locked and an open board under the home button.
  eng::Vec2 home{530, 45};
  // Both boards are moved onto the home button so that one tap hits all three. Whichever is
  // handled first decides, and that must be home.
  node("board5")->set_position(home);
  node("board1")->set_position(home);
  size_t first = trace_.size();
  tap(home);
  seconds(1);
  // To the main menu, with no request for a video and no job.
  std::vector<std::string> scenes;
  // The main menu adds sounds, keys and messages of its own, so only scene changes are compared
  // exactly, and messages are searched for video requests.
  for (auto& r : reactions_since(first)) {
    if (r.starts_with("scene ")) scenes.push_back(r);
    EXPECT_EQ(r.find("callUnityAd"), std::string::npos) << r;
  }
  EXPECT_EQ(scenes, std::vector<std::string>{"scene MainMenu"});
}

TEST_F(SelectionTest, NoTapCountsWhileTheTouchLockIsClosed) {
  // Closed before the trace length is noted, so this write is not counted as a reaction.
  engine().store().set_bool("touchState", false);
  size_t first = trace_.size();
  tap(center_of("board1"));
  tap(center_of("board4"));
  seconds(1);
  EXPECT_EQ(reactions_since(first), std::vector<std::string>{});
}

}  // namespace
