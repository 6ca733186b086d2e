// The bag-loading job on the built asset tree: the train button and its intro, the bags'
// landing and snap-back, the reactions of every batch, the rewarded-video gate on next, the
// completion and the ways into the job.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>

#include "engine/particles.h"
#include "engine/sprite.h"
#include "framework/navigation.h"
#include "jobs/bagloading/bagloading_scene.h"
#include "scenes/level_up.h"
#include "scenes/selection.h"
#include "tests/support/game_fixture.h"
#include "tests/support/stand_in_jobs.h"

namespace {

constexpr double kFrame = 1.0 / 30;
// Waits of 1.3333 s end on the frame of 4/3 s.
constexpr double kButtonReady = 70.0 / 30;
// SlideCome0 starts 5 s after the tap and the bags are offered 70 frames later: 150 + 70 = 220.
constexpr double kIntro = 220.0 / 30;          // from the tap on the train button to the boy's bags
// The next bags slide in 3 s after the landing and are offered 100 frames later: 90 + 100 = 190.
constexpr double kNextTraveller = 190.0 / 30;  // from a traveller's last bag to the next one's
const char* const kRoot = "Bagloading.csb";
const char* const kTrain = "BagloadingTrain.csb";
const char* const kPanel = "Bagloadingitem.csb";
const char* const kBoy = "BagloadingCh0.csb";
const char* const kGirl = "BagloadingCh1.csb";
const char* const kDriver = "BagloadingCh2.csb";
const char* const kBurst = "particles/DressUpEnd.plist";

class BagloadingTest : public testing_support::GameTest {
 protected:
  // Each test starts in the running job. The job is taken from the scene's first child, and ASSERT
  // ends the test before a null job_ is used.
  void SetUp() override {
    start(GamePlaySceneBagloading::createScene());
    job_ = dynamic_cast<GamePlaySceneBagloading*>(director().scene()->children().front().get());
    ASSERT_NE(job_, nullptr);
  }

  // Bags, targets, loadedBags and itemPlaced share one index, so bag k lands on target k.
  eng::Node* bag(int k) { return job_->bags.items[k]; }
  eng::Node* target(int k) { return job_->bags.targets[k]; }
  // An open target has scale 1 and a closed one 0; a closed one has an empty box, so no finger can
  // enter it.
  bool open(int k) { return target(k)->scale_x() == 1; }
  // Taps the train button once it answers; returns the time of the tap.
  double callTrain() {
    while (!job_->trainButtonReady) steps(1);
    steps(1);
    // Read before the touch is sent, so that later waits count from the tap itself.
    double tapped = now();
    tap(job_->trainButton->position());
    return tapped;
  }
  // Waits until bag k can be taken and its target is open, then drags it there; returns the
  // time it landed.
  double load(int k) {
    while (job_->busy || !job_->bags.itemAvailable[k] || !open(k)) steps(1);
    steps(1);
    // Off the target's centre, so that what lands there can be told from the finger.
    eng::Vec2 from = bag(k)->position(), to = target(k)->position() + eng::Vec2{20, -30};
    down(from);
    // A stop halfway, so that the bag is dragged before the move that enters the target.
    move(from + (to - from) * 0.5f);
    // Landing happens on the move that enters the target, not on the release, so the time is read
    // just before that move.
    double landed = now();
    move(to);
    up(to);
    return landed;
  }
  // The steps from `from` to `to`, with the random sound variants checked against their
  // folders and named "landing" and "putting".
  std::vector<Step> reactionSince(double from, double to) const {
    // Static, so the patterns are compiled once; they accept 0 to 2 for landing and 0 to 10 for
    // putting.
    static const std::regex landing(R"(sounds/BagDragging/[0-2]\.mp3)");
    static const std::regex putting(R"(sounds/BagPutting/([0-9]|10)\.mp3)");
    auto out = stepsSince(from, to);
    // Bound by reference, so renaming changes the steps in out. The random choice is thereby left
    // out of the comparison with the expected steps.
    for (auto& [t, file, name] : out) {
      if (std::regex_match(name, landing)) name = "landing";
      if (std::regex_match(name, putting)) name = "putting";
    }
    return out;
  }
  size_t count(const std::string& ev, const std::string& field, const std::string& value) const {
    size_t n = 0;
    for (auto& e : trace_) n += e.ev == ev && e.str(field) == value;
    return n;
  }
  size_t restarts(const std::string& particle) const {
    size_t n = 0;
    for (auto& e : trace_)
      n += e.ev == "particle" && e.str("node") == particle && e.str("op") == "restart";
    return n;
  }
  // Looks through the job's direct children at each call, so the result is null until the popup
  // has been added.
  LevelUp* popup() const {
    for (auto& child : job_->children())
      if (auto* p = dynamic_cast<LevelUp*>(child.get())) return p;
    return nullptr;
  }

  GamePlaySceneBagloading* job_ = nullptr;
};

TEST_F(BagloadingTest, IsTheFourthJobOfTheSequence) {
  EXPECT_EQ(framework::job_factory(4), &GamePlaySceneBagloading::createScene);
}

TEST_F(BagloadingTest, StartsWithEveryTargetClosedAndNoBagToTake) {
  for (int k = 0; k < GamePlaySceneBagloading::kBags; ++k) {
    EXPECT_EQ(target(k)->scale_x(), 0) << k;
    EXPECT_TRUE(target(k)->bounds().empty()) << k;
    EXPECT_LT(job_->loadedBags[k]->opacity(), 255) << k;
    EXPECT_FALSE(job_->bags.itemAvailable[k]) << k;
    EXPECT_FALSE(job_->itemPlaced[k]) << k;
  }
  EXPECT_FALSE(job_->trainButtonReady);
  EXPECT_TRUE(events("error").empty());
}

TEST_F(BagloadingTest, TheFlagWavesFromTheStartOneFrameATenthOfASecond) {
  auto* flag = dynamic_cast<eng::Sprite*>(job_->flag);
  ASSERT_NE(flag, nullptr);
  std::vector<std::string> shown;
  // Runs 60 frames, two seconds, and notes a picture when it differs from the last one, so
  // shown[1] is the second picture however long the first one stays.
  for (int f = 0; f < 60; ++f, steps(1))
    if (shown.empty() || shown.back() != flag->image()) shown.push_back(flag->image());
  ASSERT_GE(shown.size(), 3u);
  EXPECT_EQ(shown[1], "Flag/2.png");
  EXPECT_EQ(shown[2], "Flag/3.png");
  // 25 pictures of 0.1 s take 2.5 s, so 2.55 s falls on the first picture of the second round.
  until(2.55);
  EXPECT_EQ(flag->image(), "Flag/1.png") << "round again after Flag/25.png";
}

TEST_F(BagloadingTest, TheTrainButtonPulsesAndAnswersOnlyOnceItLoops) {
  // One tap before TrainbtnAni starts at 1 s, one during its first run, and one a frame before it
  // loops.
  for (double t : {0.5, 1.5, kButtonReady - kFrame}) {
    until(t);
    tap(job_->trainButton->position());
  }
  EXPECT_EQ(count("anim", "name", "TrainButtonWorking"), 0u);
  // TrainbtnAni starts at 1 s and its first run takes 4/3 s: 30 + 40 = 70 frames.
  until(kButtonReady);
  expectSteps(stepsSince(0, kButtonReady), {
                                               {0, "BagloadingBack.csb", "BackAni looped"},
                                               {0, kBoy, "Breathing looped"},
                                               {0, kGirl, "Breathing looped"},
                                               {0, kDriver, "Breathing looped"},
                                               {0, "effect", "sounds/Bagloadingstart.mp3"},
                                               {1, kRoot, "TrainbtnAni"},
                                               {kButtonReady, kRoot, "TrainbtnAni looped"},
                                           });
  EXPECT_TRUE(job_->trainButtonReady);
  double tapped = now();
  tap(job_->trainButton->position());
  EXPECT_FALSE(job_->trainButtonReady);
  until(tapped + 3);
  tap(job_->trainButton->position());
  EXPECT_EQ(count("anim", "name", "TrainButtonWorking"), 1u) << "a second tap does nothing";
}

TEST_F(BagloadingTest, TheIntroBringsTheTrainAndTheBoyAndOpensHisBags7SecondsAfterTheTap) {
  double tapped = callTrain();
  // Checking one frame before and then on the frame itself pins the opening to a single frame.
  until(tapped + kIntro - kFrame);
  EXPECT_FALSE(job_->bags.itemAvailable[0]);
  EXPECT_FALSE(open(0));
  until(tapped + kIntro);
  expectSteps(reactionSince(tapped, tapped + kIntro), {
                                                          {0, kRoot, "TrainButtonWorking"},
                                                          {1.5, kTrain, "TrainComing"},
                                                          {1.5, "effect", "sounds/train-sound.mp3"},
                                                          {4, kBoy, "Walking"},
                                                          {4, kRoot, "BoyCome"},
                                                          {5, kBoy, "Normalexp looped"},
                                                          {5, kPanel, "SlideCome0"},
                                                          {kIntro, "effect", "putting"},
                                                          {kIntro, kPanel, "itemAni0 looped"},
                                                      });
  for (int k = 0; k < GamePlaySceneBagloading::kBags; ++k) {
    // The boy's five bags can be taken, but the targets of the first van number three, so bags 3
    // and 4 can be picked up and not yet landed.
    EXPECT_EQ(job_->bags.itemAvailable[k], k < 5) << k;
    EXPECT_EQ(open(k), k < 3) << k;
    if (k < 5) {
      // itemHome is where a released bag flies back to, so it has to hold the place after the
      // slide, not the one off screen.
      EXPECT_EQ(job_->bags.itemHome[k], bag(k)->position()) << "on the cart";
    }
  }
  EXPECT_FALSE(job_->busy);
}

// Loads the fifteen bags in index order in a single run, because a batch's targets open when the
// batch before it is complete. Times in the table count from the landing of the bag.
TEST_F(BagloadingTest, EveryLandingSetsOffItsBatchsReaction) {
  struct Case {
    int bag;
    double lasts;  // until touches are taken again
    std::vector<Step> steps;
  };
  // The opening steps shared by the landings, apart from bag 9, whose list has the burst before
  // the girl's joy.
  auto landing = [](std::string who, std::string joy) {
    return std::vector<Step>{{0, "particle", "Star"}, {0, "effect", "landing"}, {0, who, joy}};
  };
  auto with = [](std::vector<Step> a, std::vector<Step> b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // For a bag that leaves its batch incomplete: the cart goes back to its waiting animation at
  // once and touches stay open.
  auto oneMore = [&](std::string who, std::string joy, std::string waiting) {
    return with(landing(who, joy), {{0, "effect", "putting"}, {0, kPanel, waiting + " looped"}});
  };
  // clang-format off
  const Case cases[] = {
      {0, 0, oneMore(kBoy, "exp", "itemAni0")},
      {1, 0, oneMore(kBoy, "exp", "itemAni0")},
      {2, 4, with(landing(kBoy, "exp"), {
          {0, "particle", kBurst}, {0, "effect", "putting"},
          {2, kBoy, "Normalexp looped"}, {2, kTrain, "TrainMove0"},
          {4, kPanel, "itemAni0 looped"}})},
      {3, 0, oneMore(kBoy, "exp", "itemAni0")},
      {4, kNextTraveller, with(landing(kBoy, "exp"), {
          {0, "particle", kBurst}, {0, "effect", "putting"},
          {2, kRoot, "BoyOut"}, {2, kBoy, "Walking"},
          {3, kRoot, "GirlCome"}, {3, kGirl, "Walking"}, {3, kPanel, "SlideCome1"},
          {kNextTraveller, kGirl, "Normalexp looped"}, {kNextTraveller, kPanel, "itemAni1 looped"}})},
      {5, 2, with(landing(kGirl, "exp"), {
          {0, kTrain, "TrainMove1"},
          {2, "effect", "putting"}, {2, kPanel, "itemAni1 looped"}, {2, kGirl, "Normalexp looped"}})},
      {6, 0, oneMore(kGirl, "exp", "itemAni1")},
      {7, 0, oneMore(kGirl, "exp", "itemAni1")},
      {8, 4, with(landing(kGirl, "exp"), {
          {0, "effect", "putting"}, {0, kGirl, "Normalexp looped"}, {0, "particle", kBurst},
          {2, kTrain, "TrainMove2"},
          {4, kPanel, "itemAni1 looped"}})},
      {9, kNextTraveller, {
          {0, "particle", "Star"}, {0, "effect", "landing"},
          {0, "particle", kBurst}, {0, kGirl, "exp"}, {0, "effect", "putting"},
          {2, kRoot, "GirlOut"}, {2, kGirl, "Walking"},
          {3, kRoot, "DriverCome"}, {3, kPanel, "SlideCome2"},
          {kNextTraveller, kDriver, "Expression looped"}, {kNextTraveller, kPanel, "itemAni2 looped"}}},
      {10, 0, oneMore(kDriver, "TrainAni", "itemAni2")},
      {11, 4, with(landing(kDriver, "TrainAni"), {
          {0, "particle", kBurst},
          {2, "effect", "putting"}, {2, kDriver, "Expression looped"}, {2, kTrain, "TrainMove3"},
          {4, kPanel, "itemAni2"}})},  // played once, not looping
      {12, 0, oneMore(kDriver, "TrainAni", "itemAni2")},
      {13, 0, oneMore(kDriver, "TrainAni", "itemAni2")},
      {14, 6, with(landing(kDriver, "TrainAni"), {
          {0, "particle", kBurst}, {0, "effect", "putting"},
          {2, kRoot, "DriverOut"},
          {3, kTrain, "TrainOut"},
          {6, "effect", "sounds/completion-sound-1.mp3"}, {6, "particle", "Complation"},
          {6, "effect", "sounds/when-sparkles-drop.mp3"}, {6, "levelUpMenu.csb", "ToyRewardGiven"}})},
  };
  // clang-format on
  callTrain();
  // Bag 2, for example, completes the first batch: at 2 s TrainMove0 brings the next van, at 4 s
  // the cart's waiting animation returns and touches are taken again.
  for (const auto& c : cases) {
    SCOPED_TRACE("bag " + std::to_string(c.bag));
    double landed = load(c.bag);
    EXPECT_TRUE(job_->busy || c.lasts == 0);
    // The bag on the cart disappears and its faint copy in the train turns solid, which looks like
    // the bag having moved over.
    EXPECT_FALSE(bag(c.bag)->visible());
    EXPECT_EQ(job_->loadedBags[c.bag]->opacity(), 255);
    EXPECT_EQ(job_->star->position(), target(c.bag)->position());
    until(landed + c.lasts);
    EXPECT_FALSE(job_->busy);
    // The window includes its end, as the last steps of a blocking reaction fall on the very frame
    // when touches open again.
    expectSteps(reactionSince(landed, landed + c.lasts), c.steps);
  }
  EXPECT_TRUE(events("error").empty());
}

// Travellers own five bags and vans hold three, and a batch ends where either one changes. This
// gives the batches 0-2, 3-4, 5, 6-8, 9, 10-11 and 12-14. Bag 5 is thus a batch of its own: the
// girl's first bag goes into the van that took the boy's last two.
TEST_F(BagloadingTest, EachBatchOpensOnlyItsOwnTargetsAndLatchesOnce) {
  // Which targets are open once each landing's reaction is over. A traveller's last batch
  // stays open: its bags are loaded, so nothing can land there any more.
  // clang-format off
  const std::vector<int> openAfter[GamePlaySceneBagloading::kBags] = {
      {0, 1, 2},             {0, 1, 2},             {3, 4},
      {3, 4},                {3, 4, 5},             {3, 4, 6, 7, 8},
      {3, 4, 6, 7, 8},       {3, 4, 6, 7, 8},       {3, 4, 9},
      {3, 4, 9, 10, 11},     {3, 4, 9, 10, 11},     {3, 4, 9, 12, 13, 14},
      {3, 4, 9, 12, 13, 14}, {3, 4, 9, 12, 13, 14}, {3, 4, 9, 12, 13, 14}};
  // clang-format on
  callTrain();
  for (int k = 0; k < GamePlaySceneBagloading::kBags; ++k) {
    load(k);
    while (job_->busy) steps(1);
    for (int t = 0; t < GamePlaySceneBagloading::kBags; ++t) {
      bool expected = std::find(openAfter[k].begin(), openAfter[k].end(), t) != openAfter[k].end();
      EXPECT_EQ(open(t), expected) << "target " << t << " after bag " << k;
    }
  }
  // The batches' first bags were cleared as their batches completed.
  for (int k = 0; k < GamePlaySceneBagloading::kBags; ++k)
    EXPECT_EQ(job_->itemPlaced[k], k != 0 && k != 3 && k != 6 && k != 10 && k != 12) << k;
  // Seven batches less the one of bag 5; the count would grow if a finished batch reacted a second
  // time.
  EXPECT_EQ(restarts(kBurst), 6u) << "one a batch but the girl's first, of one bag";
}

TEST_F(BagloadingTest, ABagLandsOnlyWhenTheFingerEntersItsOwnOpenTarget) {
  double tapped = callTrain();
  until(tapped + kIntro);
  eng::Rect box = target(1)->bounds();
  struct Case {
    const char* what;
    int bag;
    eng::Vec2 finger;
    bool lands;
  };
  // The landing comes last, because bag 1 cannot be picked up again after it; a miss lets the bag
  // fly back, and the loop waits for that.
  const Case cases[] = {
      {"its own closed target", 3, target(0)->position(), false},  // dummy3 lies on dummy0
      {"another bag's open target", 1, target(0)->position(), false},
      {"left of its box", 1, {box.min_x() - 1, box.center().y}, false},
      {"above its box", 1, {box.center().x, box.max_y() + 1}, false},
      {"inside its box's corner", 1, {box.min_x() + 1, box.min_y() + 1}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    while (job_->busy) steps(1);
    down(bag(c.bag)->position());
    move(c.finger);
    EXPECT_EQ(job_->itemPlaced[c.bag], c.lands);
    // A landing ends the drag by itself, while a miss keeps the bag on the finger.
    EXPECT_EQ(job_->bags.itemDragging[c.bag], !c.lands) << "held until let go";
    up(c.finger);
  }
  EXPECT_EQ(restarts("Star"), 1u);
}

TEST_F(BagloadingTest, EachTravellersBagsArePickedUpFromTheCartAndFlyBackToIt) {
  callTrain();
  for (int g = 0; g < GamePlaySceneBagloading::kTravellers; ++g) {
    SCOPED_TRACE("traveller " + std::to_string(g));
    // Loads the bags of earlier travellers that are left. itemPlaced alone cannot tell, since it
    // is cleared for the first bag of a finished batch such as bag 0; itemAvailable is false for
    // such a bag and keeps load from waiting for a closed target.
    for (int k = 0; k < 5 * g; ++k)
      if (!job_->itemPlaced[k] && job_->bags.itemAvailable[k]) load(k);
    const int k = 5 * g + 1;
    while (job_->busy || !job_->bags.itemAvailable[k]) steps(1);
    steps(1);
    const std::string group = std::to_string(g);
    eng::Vec2 onCart = bag(k)->position();
    double picked = now();
    down(onCart);
    // Picking up replaces the looping itemAni by itemEmpty; the wait below ends with itemAni
    // looping again.
    expectSteps(reactionSince(picked, now()),
                {{0, "effect", "sounds/selection.mp3"}, {0, kPanel, "itemEmpty" + group}});
    EXPECT_TRUE(job_->bags.itemDragging[k]);
    move({480, 560});
    EXPECT_EQ(bag(k)->position(), (eng::Vec2{480, 560})) << "under the finger";
    // Sent straight to the touches, with the time read next, so that released is the moment of the
    // release.
    engine().touches().end({480, 560});
    double released = now();
    until(released + 0.5);
    EXPECT_EQ(bag(k)->position(), onCart) << "back on the cart";
    expectSteps(
        reactionSince(released, released + 0.5),
        {{0, "effect", JobScene::kFlyBackSound}, {0.5, kPanel, "itemAni" + group + " looped"}});
  }
}

TEST_F(BagloadingTest, ALetGoBagFliesBackAndBlocksTouchesForHalfASecond) {
  double tapped = callTrain();
  until(tapped + kIntro);
  for (bool cancelled : {false, true}) {
    SCOPED_TRACE(cancelled ? "cancelled" : "lifted");
    steps(1);
    const int k = 3;  // its target is not open yet
    eng::Vec2 home = job_->bags.itemHome[k];
    down(home);
    EXPECT_EQ(bag(k)->z_order(), 1) << "drawn over the other bags";
    move({500, 400});
    if (cancelled)
      engine().touches().cancel({500, 400});
    else
      engine().touches().end({500, 400});
    double released = now();
    size_t stops = count("stopEffects", "", "");
    steps(1);
    EXPECT_TRUE(job_->busy);
    // Home again by 0.3 s, yet touches stay blocked until 0.5 s.
    until(released + 0.3);
    EXPECT_EQ(bag(k)->position(), home);
    until(released + 0.5 - kFrame);
    EXPECT_TRUE(job_->busy);
    tapRefused(*job_->touchSparkle, {800, 300});
    until(released + 0.5);
    EXPECT_FALSE(job_->busy);
    EXPECT_EQ(count("stopEffects", "", ""), stops + 1);
    EXPECT_TRUE(job_->bags.itemAvailable[k]) << "still on offer";
    expectSteps(reactionSince(released, released + 0.5),
                {{0, "effect", JobScene::kFlyBackSound}, {0.5, kPanel, "itemAni0 looped"}});
  }
}

TEST_F(BagloadingTest, WhileAReactionRunsHomeAndNextAreIgnored) {
  // The gate is opened first, so a next button that does nothing is held back by the running
  // reaction and not by the video.
  engine().store().set_bool("video20Viewed", true);
  testing_support::StandInJobs standIns;
  callTrain();
  for (int k : {0, 1}) load(k);
  // Bag 2 completes the batch and blocks touches for 4 s; bags 0 and 1 do not.
  double landed = load(2);
  // The last pair starts four frames before the end, which leaves room for both taps.
  for (double t : {0.5, 2.0, 4 - 4 * kFrame}) {
    until(landed + t);
    tap(job_->homeButton->position());
    tap(job_->nextButton->position());
  }
  EXPECT_EQ(events("scene").size(), 1u);
  EXPECT_EQ(engine().store().get_int("HandPointerPosition", -1), -1);
  EXPECT_EQ(count("anim", "name", "TrainMove0"), 1u) << "the reaction ran on";
}

TEST_F(BagloadingTest, NextAsksForTheVideoUntilItIsWatchedThenLeadsToTheTrainInterior) {
  testing_support::StandInJobs standIns;
  for (int i = 0; i < 3; ++i) tap(job_->nextButton->position());
  EXPECT_EQ(sent(), std::vector<std::string>(3, R"({"calling_method_name":"callUnityAd20"})"));
  EXPECT_EQ(events("scene").size(), 1u) << "the scene stays";
  EXPECT_FALSE(engine().store().get_bool("level5Check", false));
  engine().store().set_bool("video20Viewed", true);
  // The unlocking is noticed while frames run, before next is tapped: level5Check is already set
  // here.
  seconds(0.2);
  EXPECT_TRUE(engine().store().get_bool("level5Check", false));
  tap(job_->nextButton->position());
  EXPECT_EQ(sent().size(), 3u);
  EXPECT_EQ(events("scene").back().str("class"), "StandInJob5");
  EXPECT_EQ(events("effect").back().str("path"), "sounds/selection.mp3");
  EXPECT_FALSE(events("stopEffects").empty());
}

TEST_F(BagloadingTest, HomeLeavesForTheSelectionPointingAtTheTrainInterior) {
  until(1);
  tap(job_->homeButton->position());
  // The default 0 would mean that home wrote nothing.
  EXPECT_EQ(engine().store().get_int("HandPointerPosition", 0), 4);
  EXPECT_EQ(events("scene").back().str("class"), "GamePlaySceneSelection");
  EXPECT_EQ(count("effect", "path", "sounds/selection.mp3"), 1u);
}

TEST_F(BagloadingTest, TheCompletionShowsThePopupWithoutItsButtonsAndPulsesHome) {
  engine().store().set_bool("video20Viewed", true);
  callTrain();
  double landed = 0;
  // Keeps the landing of the last bag, from which the 6 s to the popup are counted.
  for (int k = 0; k < GamePlaySceneBagloading::kBags; ++k) landed = load(k);
  until(landed + 6 - kFrame);
  EXPECT_EQ(popup(), nullptr);
  until(landed + 6);
  LevelUp* shown = popup();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->level, 4);
  EXPECT_EQ(shown->z_order(), 10);
  for (auto* name : {"home", "next_btn", "replay"})
    EXPECT_FALSE(shown->find(name)->visible()) << name;
  EXPECT_FALSE(job_->busy);
  EXPECT_FALSE(job_->soundMenu->visible());
  // The next button keeps its full size here, while JobScene's own completion shrinks it to 0.
  EXPECT_EQ(job_->nextButton->scale_x(), 1);
  // Start values outside the expected range of 1.0 to 1.1, so the first sample replaces both.
  float smallest = 2, largest = 0;
  for (int f = 0; f < 60; ++f, steps(1)) {
    smallest = std::min(smallest, job_->homeButton->scale_x());
    largest = std::max(largest, job_->homeButton->scale_x());
  }
  EXPECT_NEAR(largest, 1.1f, 0.01f);
  EXPECT_NEAR(smallest, 1.0f, 0.01f);

  // The pulsing home button is the way out.
  seconds(1.5);
  tap(job_->homeButton->position());
  EXPECT_EQ(engine().store().get_int("HandPointerPosition", 0), 4);
  EXPECT_EQ(events("scene").back().str("class"), "GamePlaySceneSelection");
  EXPECT_TRUE(events("error").empty());
}

TEST_F(BagloadingTest, TheSoundVariantsFollowTheSeed) {
  auto loadThree = [this] {
    // Seeded before the train is called, because the intro already plays a random putting sound.
    engine().random().seed(7);
    callTrain();
    // Skips what was played up to the tap, including the sounds of the earlier run.
    size_t before = events("effect").size();
    for (int k : {0, 1, 2}) load(k);
    std::vector<std::string> played;
    auto effects = events("effect");
    for (size_t i = before; i < effects.size(); ++i) played.push_back(effects[i].str("path"));
    return played;
  };
  auto first = loadThree();
  // The same steps on a fresh job; job_ still points at the old one until it is fetched again
  // below, so it is not used while waiting.
  director().replace(GamePlaySceneBagloading::createScene());
  while (events("entered").size() < 2) steps(1);
  job_ = dynamic_cast<GamePlaySceneBagloading*>(director().scene()->children().front().get());
  ASSERT_NE(job_, nullptr);
  EXPECT_EQ(loadThree(), first);
}

// A fixture of its own, because BagloadingTest would start in the job, while this test has to
// arrive there.
class BagloadingWayInTest : public testing_support::GameTest {};

TEST_F(BagloadingWayInTest, TheSelectionsFourthBoardAndTheJobSequenceLeadHere) {
  engine().store().set_bool("video30Viewed", true);
  start(GamePlaySceneSelection::createScene());
  seconds(1);
  tap(center_of("board4"));
  seconds(1);
  EXPECT_EQ(events("entered").back().str("class"), "GamePlaySceneBagloading");

  auto popup = LevelUp::createLevelUp(nullptr, director().scene()->children().front().get(), 1);
  popup->runSceneNumber(4);
  seconds(1);
  EXPECT_EQ(events("entered").back().str("class"), "GamePlaySceneBagloading");
  // Selection, the job, and the job again. The last entry reads the same before and after
  // runSceneNumber, so the count proves the second arrival.
  EXPECT_EQ(events("entered").size(), 3u);
  EXPECT_TRUE(events("error").empty());
}

}  // namespace
