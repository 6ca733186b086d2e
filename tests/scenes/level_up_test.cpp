#include "scenes/level_up.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/sprite.h"
#include "tests/support/game_fixture.h"
#include "tests/support/stand_in_jobs.h"

namespace {

// A finished stand-in job of number n with the popup laid over it, as a job's completion does.
class LevelUpTest : public testing_support::GameTest {
 protected:
  // Sound is switched on before a job starts, because many tests here read the effect events.
  LevelUpTest() { engine().store().set_bool("soundState", true); }
  void finish_job(int n) {
    start(framework::job_factory(n)());
    // Both pointers are borrowed from the scene tree. Once a button replaces the scene they may
    // dangle, so finish_job sets them again for each job.
    job = director().scene()->children().front().get();
    popup = job->add(LevelUp::createLevelUp(nullptr, job, n), 10);
    popup->showLevel();
  }
  // The popup is ready once its reward animation is over.
  void finish_job_and_wait(int n) {
    finish_job(n);
    seconds(1.5);
  }
  std::vector<std::string> scenes_run() const {
    std::vector<std::string> out;
    for (auto& e : events("scene")) out.push_back(e.str("class"));
    return out;
  }
  // The argument is an index into the trace, not a time. Each kind of event fills one of path,
  // class and key, so joining the three gives one name, as in "scene StandInJob2".
  std::vector<std::string> reactions_since(size_t first) const {
    static const std::set<std::string> kinds = {"effect", "music", "key", "scene"};
    std::vector<std::string> out;
    for (size_t i = first; i < trace_.size(); ++i) {
      const auto& e = trace_[i];
      if (!kinds.count(e.ev)) continue;
      std::string what = e.ev + " " + e.str("path") + e.str("class") + e.str("key");
      if (e.ev == "key") {
        // A key event is read as a bool or else as an int64; a value of another type would make
        // std::get throw and fail the test.
        const auto& v = e.fields.at("value");
        what += "=" + (std::holds_alternative<bool>(v)
                           ? std::string(std::get<bool>(v) ? "true" : "false")
                           : std::to_string(std::get<int64_t>(v)));
      }
      out.push_back(what);
    }
    return out;
  }
  testing_support::StandInJobs jobs;
  eng::Node* job = nullptr;
  LevelUp* popup = nullptr;
};

// The two taps bracket the end of the reward: at 1.4 s nothing may react, and 0.1 s later the same
// point must act as the home button. The position is taken once, so both taps hit the same place.
TEST_F(LevelUpTest, IgnoresTouchesUntilTheRewardAnimationIsOver) {
  finish_job(1);
  eng::Vec2 home = center_of("home");
  seconds(1.4);
  size_t first = trace_.size();
  tap(home);
  EXPECT_EQ(reactions_since(first), std::vector<std::string>{});
  EXPECT_FALSE(popup->touchReady);
  seconds(0.1);
  first = trace_.size();
  tap(home);
  EXPECT_EQ(reactions_since(first),
            (std::vector<std::string>{"effect sounds/selection.mp3", "key HandPointerPosition=1",
                                      "key touchState=true", "scene GamePlaySceneSelection"}));
}

TEST_F(LevelUpTest, PlaysItsRewardInOrder) {
  finish_job(2);
  seconds(1.5);
  std::vector<std::pair<std::string, double>> got;
  for (auto& e : trace_) {
    if (e.ev == "effect") got.push_back({e.str("path"), e.t});
    if (e.ev == "anim" && e.str("file") == "levelUpMenu.csb") got.push_back({e.str("name"), e.t});
    if (e.ev == "particle" && e.str("op") == "restart") got.push_back({e.str("node"), e.t});
  }
  // Order is compared exactly, also among the three entries at 1.48, while times may be off by a
  // thirtieth of a second.
  const std::vector<std::pair<std::string, double>> want = {{"sounds/when-sparkles-drop.mp3", 0.0},
                                                            {"ToyRewardGiven", 0.0},
                                                            {"heart0", 0.33},
                                                            {"heart1", 0.48},
                                                            {"star", 1.48},
                                                            {"sounds/congratulation.mp3", 1.48},
                                                            {"TextAni", 1.48}};
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].first, want[i].first);
    EXPECT_NEAR(got[i].second, want[i].second, 1.0 / 30) << want[i].first;
  }
}

// The home button: the key it writes and whether the music starts.
class LevelUpHomeTest : public LevelUpTest, public ::testing::WithParamInterface<int> {};

INSTANTIATE_TEST_SUITE_P(Jobs, LevelUpHomeTest, ::testing::Values(1, 2, 4, 5, 6));

TEST_P(LevelUpHomeTest, WritesTheJobAndGoesToTheSelection) {
  int n = GetParam();
  finish_job_and_wait(n);
  // Job 6 is the last one, so its popup is switched to the closing form first. Home then also
  // starts the music, between writing the job's number and building the selection.
  if (n == 6) popup->returncapture();
  size_t first = trace_.size();
  tap(center_of("home"));
  std::vector<std::string> want = {"effect sounds/selection.mp3",
                                   "key HandPointerPosition=" + std::to_string(n)};
  if (n == 6) want.push_back("music sounds/bg.mp3");
  // The selection's construction opens the touch lock.
  want.push_back("key touchState=true");
  want.push_back("scene GamePlaySceneSelection");
  EXPECT_EQ(reactions_since(first), want);
}

TEST_F(LevelUpTest, ReplayBuildsTheSameJobAfresh) {
  finish_job_and_wait(2);
  eng::Scene* finished = director().scene();
  tap(center_of("replay"));
  seconds(1);
  // The first entry is the finished job and the second its replay; the changed scene pointer and
  // the missing popup show that the job was built anew.
  EXPECT_EQ(scenes_run(), (std::vector<std::string>{"StandInJob2", "StandInJob2"}));
  EXPECT_NE(director().scene(), finished);
  EXPECT_EQ(director().scene()->find("levelUpMenu"), nullptr);
}

TEST_F(LevelUpTest, NextLeadsToTheFollowingJob) {
  for (int n : {1, 2}) {
    SCOPED_TRACE(n);
    finish_job_and_wait(n);
    tap(center_of("next_btn"));
    EXPECT_EQ(scenes_run().back(), "StandInJob" + std::to_string(n + 1));
    // Lets the change of scene run on before the next round starts another job.
    seconds(1);
  }
}

TEST_F(LevelUpTest, HiddenButtonsDoNothingButTheTapStillSounds) {
  finish_job_and_wait(4);
  popup->returnnext();
  size_t first = trace_.size();
  // returnnext leaves the three buttons without effect, yet each tap gives the selection sound:
  // three taps, three effects, and no key or scene event within the following second.
  for (const char* button : {"home", "replay", "next_btn"}) tap(center_of(button));
  seconds(1);
  EXPECT_EQ(reactions_since(first),
            (std::vector<std::string>{"effect sounds/selection.mp3", "effect sounds/selection.mp3",
                                      "effect sounds/selection.mp3"}));
}

TEST_F(LevelUpTest, EachJobGetsItsOwnToy) {
  std::set<std::string> toys;
  for (int n = 1; n <= 6; ++n) {
    finish_job(n);
    auto* toy = dynamic_cast<eng::Sprite*>(node("toy"));
    ASSERT_TRUE(toy) << n;
    EXPECT_EQ(toy->image(), "levelup/toy" + std::to_string(n) + ".png");
    toys.insert(toy->image());
  }
  // A set drops duplicates, so six entries mean that no two jobs share a picture.
  EXPECT_EQ(toys.size(), 6u);
  EXPECT_TRUE(events("error").empty()) << "every toy's picture is found";
}

TEST_F(LevelUpTest, AfterTheLastJobShowsItsOwnTextAndNoNextButton) {
  finish_job_and_wait(6);
  popup->returncapture();
  EXPECT_FALSE(node("Text")->visible());
  EXPECT_TRUE(node("Text1")->visible());
  size_t first = trace_.size();
  tap(center_of("next_btn"));
  EXPECT_EQ(reactions_since(first), std::vector<std::string>{"effect sounds/selection.mp3"});
  tap(center_of("replay"));
  EXPECT_EQ(scenes_run().back(), "StandInJob6");
  // The job's own start and the replay make two; a scene started by the hidden next button would
  // make three.
  EXPECT_EQ(scenes_run().size(), 2u);
}

TEST_F(LevelUpTest, NeverTakesTheTouchFromTheJobBelow) {
  finish_job_and_wait(1);
  auto* below = static_cast<testing_support::StandInJob<1>*>(job);
  tap({900, 600});
  tap(center_of("Text"));
  // The buttons must be disabled before replay is tapped; otherwise the tap would replace the job
  // whose counter is read below. The three counted taps are an empty spot, the text and the
  // disabled button.
  popup->returnnext();
  tap(center_of("replay"));
  EXPECT_EQ(below->touches, 3);
}

}  // namespace
