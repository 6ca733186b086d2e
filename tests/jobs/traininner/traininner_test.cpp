// The train-interior job: the ways in, the first offer, the shower and the sponge, the
// tools' fly-back, the panel buttons, and the skeleton's values (home, the gated next).
#include <gtest/gtest.h>

#include "bridge/java_link.h"
#include "engine/particles.h"
#include "framework/navigation.h"
#include "scenes/level_up.h"
#include "scenes/selection.h"
#include "tests/jobs/traininner/traininner_fixture.h"
#include "tests/support/stand_in_jobs.h"

namespace {

using testing_support::TrainInnerTest;

// Covers the job outside its panels: how it is reached, the shower and sponge stations, the
// fly-back of both tools, and the home and next buttons. The way-in tests start from another scene
// and read the running class from the scene events, while the rest start inside the job through
// the shared fixture. Stations build on each other, so a sponge test first plays the shower and
// waits for button 1. Times are taken with now() next to a touch sent by hand, and the steps after
// it are compared with a table.
const std::string kRoot = "TrainInner.csb";

// Built on GameTest and not on TrainInnerTest, whose constructor would already have started the
// job that these tests want to reach.
class TrainInnerWayInTest : public testing_support::GameTest {
 protected:
  std::string running() const { return events("scene").back().str("class"); }
};

TEST_F(TrainInnerWayInTest, IsJobFiveOfTheSequence) {
  EXPECT_EQ(framework::job_factory(5), &GamePlaySceneTrainInner::createScene);
}

TEST_F(TrainInnerWayInTest, TheSelectionsBoardFiveOpensTheJobOnceItsVideoIsWatched) {
  start(GamePlaySceneSelection::createScene());
  steps(1);
  // The message comes before the tap and gets 0.2 s to take effect; the tap on the board then
  // needs another 0.6 s for the change of scene.
  bridge::receive_from_java(
      R"({"calling_method_name":"returnFromUnity","calling_method_params":{"bundleid":"20"}})");
  seconds(0.2);
  tap(center_of("board5"));
  seconds(0.6);
  EXPECT_EQ(running(), "GamePlaySceneTrainInner");
  EXPECT_EQ(events("entered").back().str("class"), "GamePlaySceneTrainInner");
  EXPECT_TRUE(events("error").empty());
}

TEST_F(TrainInnerWayInTest, TheJobSequenceOpensItAsJobFive) {
  testing_support::StandInJobs others;
  // Comes after the other jobs have been replaced, so that place 5 holds the real job again.
  framework::replace_job(5, &GamePlaySceneTrainInner::createScene);
  start(testing_support::StandInJob<4>::createScene());
  eng::Node* host = director().scene()->children().front().get();
  // The popup is made for level 4 and hung into the running scene, which is how a finished job
  // would show it; asking it for scene 5 must lead here.
  LevelUp* popup = host->add(LevelUp::createLevelUp(nullptr, host, 4), 10);
  popup->runSceneNumber(5);
  seconds(0.6);
  EXPECT_EQ(running(), "GamePlaySceneTrainInner");
}

TEST_F(TrainInnerTest, ButtonZeroIsOfferedOneSecondAfterTheEnteringTransition) {
  EXPECT_NEAR(time_of("effect", "path", "sounds/innerstart.mp3"), 0, 1e-9);
  // A tap one frame before the offer must neither pick the shower up nor play the selection sound.
  until(1 - kFrame);
  tap(centre(job_->buttonBar.items[0]));
  EXPECT_FALSE(job_->buttonBar.itemDragging[0]);
  EXPECT_EQ(count("effect", "path", "sounds/selection.mp3"), 0u);
  until(1);
  EXPECT_TRUE(job_->buttonBar.itemAvailable[0]);
  expectSteps(stepsSince(0, 1),
              {{0, "effect", "sounds/innerstart.mp3"}, {1, kRoot, "btnAni0 looped"}});
  for (int i = 1; i < GamePlaySceneTrainInner::kButtons; ++i)
    EXPECT_FALSE(job_->buttonBar.itemAvailable[i]);
  EXPECT_EQ(job_->buttonBar.itemHome[0], (eng::Vec2{661.39f, 198.66f}));
  EXPECT_EQ(job_->buttonBar.items[0]->position(), job_->buttonBar.itemHome[0]);
}

// The finger's point decides, tested one unit outside two edges and one unit inside a third. The
// case that lands comes last because it uses the shower up.
TEST_F(TrainInnerTest, TheShowerLandsAsSoonAsTheFingerEntersTheDirtsBox) {
  until(1);
  eng::Rect box = job_->dust->bounds();
  struct Case {
    const char* where;
    eng::Vec2 finger;
    bool lands;
  };
  const Case cases[] = {
      {"left of the box", {box.min_x() - 1, box.center().y}, false},
      {"above the box", {box.center().x, box.max_y() + 1}, false},
      {"inside the right edge", {box.max_x() - 1, box.center().y}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    // After a miss the shower flies home and touches are refused for a while, so the next case has
    // to wait.
    until([&] { return !job_->busy; });
    down(centre(job_->buttonBar.items[0]));
    move(screen(c.finger));
    EXPECT_EQ(job_->buttonBar.itemDragging[0], !c.lands);
    EXPECT_EQ(job_->buttonBar.itemAvailable[0], !c.lands);
    up(screen(c.finger));
    EXPECT_EQ(count("anim", "name", "ShowerWorking"), c.lands ? 1u : 0u);
  }
}

// Follows the reaction from landing to the next offer. The water sound loops until the stop at 4
// s, the buttons come at 7 s, and the sponge is offered at 9 s, when touches open again.
TEST_F(TrainInnerTest, TheShowerWorksSevenSecondsThenTheButtonsComeAndTheSpongeIsOffered) {
  until(1);
  double landed = holdOnto(job_->buttonBar.items[0], centre(job_->dust));
  EXPECT_TRUE(job_->busy);
  up(centre(job_->dust));
  until(landed + 9 - kFrame);
  EXPECT_FALSE(job_->buttonBar.itemAvailable[1]);
  EXPECT_TRUE(job_->busy);
  until(landed + 9);
  EXPECT_TRUE(job_->buttonBar.itemAvailable[1]);
  EXPECT_FALSE(job_->busy);
  expectSteps(stepsSince(landed, landed + 9), {
                                                  {0, kRoot, "ShowerWorking"},
                                                  {0, "effect", "sounds/hand-shower.mp3 looped"},
                                                  {4, "stop", ""},
                                                  {5, "particle", "particles/DressUpEnd.plist"},
                                                  {5, "effect", "sounds/BagPutting/"},
                                                  {7, kRoot, "ButtonCome"},
                                                  {9, kRoot, "btnAni1 looped"},
                                              });
  // Button homes must match where "ButtonCome" left the buttons. A home taken before they came in
  // would send a tool back to the wrong place.
  for (int i = 1; i < GamePlaySceneTrainInner::kButtons; ++i)
    EXPECT_EQ(job_->buttonBar.itemHome[i], job_->buttonBar.items[i]->position()) << i;
}

// One move over the dirt takes one unit of opacity: 235 moves bring 255 down to 20, which is still
// dirty. The next move goes below that and clears the rest at once, from 20 to 0.
TEST_F(TrainInnerTest, TheSpongesTwoHundredAndThirtySixthMoveOverTheDirtFinishesIt) {
  playShower();
  until([&] { return job_->buttonBar.itemAvailable[1]; });
  ASSERT_EQ(job_->dust->opacity(), 255);
  eng::Vec2 mud = centre(job_->dust);
  down(centre(job_->buttonBar.items[1]));
  // The point alternates by one unit so that successive moves differ.
  for (int m = 1; m <= 235; ++m) move(mud + eng::Vec2{float(m % 2), 0});
  EXPECT_EQ(job_->dust->opacity(), 20);
  EXPECT_TRUE(job_->dustEffect->visible());
  EXPECT_EQ(count("effect", "path", "sounds/sponge-cleaning.mp3"), 1u) << "started once, looping";
  // Sent by hand, so that clean is the time of the finishing move.
  engine().touches().move(mud);
  double clean = now();
  steps(1);
  EXPECT_EQ(job_->dust->opacity(), 0);
  EXPECT_FALSE(job_->dustEffect->visible());
  EXPECT_TRUE(job_->busy);
  up(mud);
  // The sponge goes home by itself in 0.3 s, although the dirt vanished under it and it was not
  // let go elsewhere.
  until(clean + 0.3);
  EXPECT_EQ(job_->buttonBar.items[1]->position(), job_->buttonBar.itemHome[1]);
  until(clean + 2.5);
  EXPECT_TRUE(job_->buttonBar.itemAvailable[2]);
  EXPECT_FALSE(job_->busy);
  expectSteps(stepsSince(clean, clean + 2.5), {
                                                  {0, "stop", ""},
                                                  {0, "effect", "sounds/cleaning-with-sponge1.mp3"},
                                                  {0.5, "particle", "particles/DressUpEnd.plist"},
                                                  {0.5, "effect", "sounds/BagPutting/"},
                                                  {2.5, kRoot, "btnAni2 looped"},
                                              });
}

// The sponge works by its box, where the shower goes by the finger.
TEST_F(TrainInnerTest, TheSpongeRubsByItsEdgeAndOffTheDirtLeavesItAsItIs) {
  playShower();
  until([&] { return job_->buttonBar.itemAvailable[1]; });
  eng::Rect mud = job_->dust->bounds();
  down(centre(job_->buttonBar.items[1]));
  seconds(0.5);  // the touch's pop is over
  // Measured once the pop is over; an enlarged sponge would give too large a half width and the
  // distances below would be off.
  float halfWidth = job_->buttonBar.items[1]->bounds().size.w / 2;
  // The finger is beside the dirt; only the sponge's edge is over it.
  move(screen({mud.max_x() + halfWidth - 2, mud.center().y}));
  EXPECT_EQ(job_->dust->opacity(), 254);
  EXPECT_TRUE(job_->dustEffect->visible());
  // Now the sponge's edge is 4 units clear of the dirt, where before it reached 2 units over it.
  // The opacity stays at 254 and the effect hides.
  move(screen({mud.max_x() + halfWidth + 4, mud.center().y}));
  EXPECT_EQ(job_->dust->opacity(), 254);
  EXPECT_FALSE(job_->dustEffect->visible());
}

// The flag falls at once on release but the sound is stopped with the fly-back's end. The next rub
// must then start a second one.
TEST_F(TrainInnerTest, ALetGoSpongeStopsItsSoundHalfASecondLaterAndTheNextRubStartsItAgain) {
  playShower();
  until([&] { return job_->buttonBar.itemAvailable[1]; });
  eng::Vec2 mud = centre(job_->dust);
  down(centre(job_->buttonBar.items[1]));
  move(mud);
  EXPECT_TRUE(job_->spongeSoundOn);
  engine().touches().end(mud);
  double released = now();
  steps(1);
  EXPECT_FALSE(job_->spongeSoundOn);
  EXPECT_FALSE(job_->dustEffect->visible());
  until(released + 0.5 - kFrame);
  EXPECT_EQ(count("stopEffects", "", ""), 1u) << "only the shower's";
  until(released + 0.5);
  EXPECT_EQ(count("stopEffects", "", ""), 2u);
  down(centre(job_->buttonBar.items[1]));
  move(mud);
  EXPECT_EQ(count("effect", "path", "sounds/sponge-cleaning.mp3"), 2u);
}

// Both tools fly home in 0.3 s, refuse touches for 0.5 s and pulse again.
TEST_F(TrainInnerTest, AToolLetGoElsewhereFliesHomeAndPulsesAgain) {
  // The shower goes first. After its fly-back it is offered again, so playShower can use the same
  // tool to reach the sponge.
  for (int i : {0, 1}) {
    SCOPED_TRACE(i ? "sponge" : "shower");
    if (i == 1) playShower();
    until([&] { return job_->buttonBar.itemAvailable[i]; });
    eng::Vec2 home = job_->buttonBar.itemHome[i];
    down(centre(job_->buttonBar.items[i]));
    move({600, 500});
    engine().touches().end({600, 500});
    double released = now();
    steps(1);
    EXPECT_TRUE(job_->busy);
    EXPECT_FALSE(job_->buttonBar.itemDragging[i]);
    expectFlyBack(*job_->buttonBar.items[i], home, released, job_->busy);
    EXPECT_TRUE(job_->buttonBar.itemAvailable[i]);
    // Only the last step is compared, since other steps may lie between the release and the pulse.
    auto last = stepsSince(released, released + 0.5);
    ASSERT_FALSE(last.empty());
    EXPECT_EQ(last.back(), (Step{0.5, kRoot, "btnAni" + std::to_string(i) + " looped"}));
  }
}

// Opening a panel does not block touches, unlike a tool's landing, and a button once used must not
// answer again.
TEST_F(TrainInnerTest, APanelButtonLeavesTouchesOpenWhileItsPanelFadesIn) {
  playUpTo(2);
  double tapped = now();
  tap(centre(job_->buttonBar.items[2]));
  EXPECT_FALSE(job_->busy);
  EXPECT_FALSE(job_->buttonBar.itemAvailable[2]);
  const eng::Vec2 blank{600, 600};
  tap(blank);
  // The sparkle follows the finger, so finding it at the blank point shows that the touch was
  // accepted during the fade.
  EXPECT_EQ(job_->touchSparkle->position(), job_->to_local(blank));
  until(tapped + 2);
  EXPECT_EQ(job_->gearPanel.node->opacity(), 255);
  tap(centre(job_->buttonBar.items[2]));
  EXPECT_EQ(count("anim", "name", "btnEmpty2"), 1u) << "a used station stays used";
}

// The other jobs are replaced so that next leads to a simple scene whose class name can be
// checked.
class TrainInnerGateTest : public TrainInnerTest {
 protected:
  testing_support::StandInJobs jobs_;
  std::string running() const { return events("scene").back().str("class"); }
};

TEST_F(TrainInnerGateTest, ALockedNextAsksForTheVideoOnEveryTapAndStays) {
  until(1);
  // Messages sent while the job was starting are left out by counting from here.
  size_t sends = sent().size();
  tap(centre(job_->nextButton));
  tap(centre(job_->nextButton));
  const std::string ask = R"({"calling_method_name":"callUnityAd10"})";
  ASSERT_EQ(sent().size(), sends + 2);
  EXPECT_EQ(sent().back(), ask);
  seconds(1);
  // The one scene event is the job's own start, so neither tap has left it.
  EXPECT_EQ(events("scene").size(), 1u);
  EXPECT_FALSE(engine().store().get_bool("level6Check", false));
}

TEST_F(TrainInnerGateTest, TheWatchedVideoOpensNextWithinAFifthOfASecondAndMarksLevelSix) {
  until(1);
  bridge::receive_from_java(
      R"({"calling_method_name":"returnFromUnity","calling_method_params":{"bundleid":"10"}})");
  // The mark must be in the store within this time, before next is tapped at all.
  seconds(0.2);
  EXPECT_TRUE(engine().store().get_bool("level6Check", false));
  tap(centre(job_->nextButton));
  seconds(0.6);
  EXPECT_EQ(running(), "StandInJob6");
  EXPECT_EQ(events("effect").back().str("path"), "sounds/selection.mp3");
}

// Home works in the middle of the job, here with the sponge on offer. The position is read
// straight after the tap, so it has to be written before the selection scene takes over.
TEST_F(TrainInnerGateTest, HomeWritesFiveAndLeavesForTheSelection) {
  playUpTo(1);
  tap(centre(job_->homeButton));
  EXPECT_EQ(engine().store().get_int("HandPointerPosition", 0), 5);
  seconds(0.6);
  EXPECT_EQ(running(), "GamePlaySceneSelection");
}

}  // namespace
