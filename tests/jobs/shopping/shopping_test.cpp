// The shopping job on the built asset tree: the opening, the requests, drops into the
// trolleys, the hand-over from the girl to the boy, the ending and the sound variants.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <tuple>

#include "engine/particles.h"
#include "engine/sprite.h"
#include "framework/navigation.h"
#include "jobs/shopping/shopping_scene.h"
#include "scenes/level_up.h"
#include "tests/support/game_fixture.h"
#include "tests/support/stand_in_jobs.h"

namespace {

using testing_support::Event;

// Drives the shopping job with simulated touches and a stepped clock, then compares the recorded
// animations, sounds and particles with a timetable. SetUp keeps the running job in job_, and the
// tests read its goods, stars, trolleys and busy flag directly. deliver waits for a good to be
// offered, drops it and returns the landing time from which later steps are measured. The girl's
// goods 0 to 6 come first and the boy's follow, so a test about the boy has to play the girl's
// half before it.
constexpr double kFrame = 1.0 / 30;
// The opening's last steps, PopUp2 and PopOut0, start at 24.5; the star and the first good follow
// one second later.
constexpr double kFirstOffer = 25.5;

class ShoppingTest : public testing_support::GameTest {
 protected:
  // The job is the first child of the running scene. A failed ASSERT here keeps the test body from
  // running, so the tests can use job_ without checking it.
  void SetUp() override {
    start(GamePlaySceneShopping::createScene());
    job_ = dynamic_cast<GamePlaySceneShopping*>(director().scene()->children().front().get());
    ASSERT_NE(job_, nullptr);
  }

  eng::Node* item(bool boy, int i) {
    return boy ? job_->boyGoods.items[i] : job_->girlGoods.items[i];
  }
  eng::Vec2 trolleyCentre(bool boy) {
    return (boy ? job_->boyTrolley : job_->girlTrolley)->bounds().center();
  }
  // A finger drag from `from` to `to` in a few moves, lifted at `to`.
  void drag(eng::Vec2 from, eng::Vec2 to) {
    // The four moves end at 1/4, 1/2, 3/4 and the whole of the way, so the last one is already at
    // `to` when the finger lifts.
    down(from);
    for (int k = 1; k <= 4; ++k) move(from + (to - from) * (k / 4.0f));
    up(to);
  }
  // Waits until the customer's good i is offered, then drops it into the trolley; returns
  // the time it landed.
  double deliver(bool boy, int i) {
    // A reference, so the wait sees the job's own flags change. Goods have to be delivered in
    // order, because good i is offered after good i - 1 has landed.
    auto& available = boy ? job_->boyGoods.itemAvailable : job_->girlGoods.itemAvailable;
    while (!available[i]) steps(1);
    eng::Vec2 from = item(boy, i)->bounds().center();
    down(from);
    // Stops at three quarters of the way, so that the move which lands the good is the separate
    // one below.
    for (int k = 1; k <= 3; ++k) move(from + (trolleyCentre(boy) - from) * (k / 4.0f));
    // Sent straight to the touch input so that now() can be read directly after it. That moment is
    // the zero point for every "seconds after landing" check.
    engine().touches().move(trolleyCentre(boy));
    double landed = now();
    steps(1);
    // The finger lifts one frame after the landing: the drop is decided by the move into the
    // trolley, not by the release.
    up(trolleyCentre(boy));
    return landed;
  }
  // Works through one customer's goods from 0 upwards, each call waiting out the cheer and the
  // request that come before the next offer.
  void deliverAll(bool boy) {
    for (int i = 0; i < GamePlaySceneShopping::kItems; ++i) deliver(boy, i);
  }

  // Counts the trace entries of one kind whose field has the given value; the comparison yields 0
  // or 1, which is added up.
  size_t count(const std::string& ev, const std::string& field, const std::string& value) const {
    size_t n = 0;
    for (auto& e : trace_) n += e.ev == ev && e.str(field) == value;
    return n;
  }

  GamePlaySceneShopping* job_ = nullptr;
};

TEST_F(ShoppingTest, IsTheSecondJobOfTheSequence) {
  EXPECT_EQ(framework::job_factory(2), &GamePlaySceneShopping::createScene);
}

TEST_F(ShoppingTest, TheOpeningPlaysStepByStepAndOffersTheGirlsFirstGoodAt25AndAHalf) {
  until(26);
  const std::string back = "shoppingBack.csb", p1 = "shoppingpass1.csb", p2 = "shoppingpass2.csb",
                    girl = "shoppingCh1.csb", bubble = "shoppingGirlPop.csb";
  // Each entry is the time in seconds, the scene file or kind of event, and the name, with
  // "looped" for an endless animation. A request has three parts: the second passenger starts
  // PopUp0 at 4.5, loops PopUp1 from 5 and closes with PopUp2 at 9.5, as the bubble goes.
  expectSteps(stepsSince(0, 26), {
                                     {0, p1, "Breathing looped"},
                                     {0, p2, "Breathing looped"},
                                     {0, girl, "Breathing looped"},
                                     {0, "shoppingCh2.csb", "Breathing looped"},
                                     {0, "HandPointer.csb", "HandPointerAni looped"},
                                     {0, "effect", "sounds/Shoppingstart.mp3"},
                                     {1, back, "PassangeCome"},
                                     {1, p1, "Walking looped"},
                                     {1, p2, "Walking looped"},
                                     {4.5, back, "PopUpCome0"},
                                     {4.5, p2, "PopUp0"},
                                     {5, "effect", "sounds/popup1.mp3"},
                                     {5, p2, "PopUp1 looped"},
                                     {9.5, p2, "PopUp2"},
                                     {9.5, back, "PopUpOut0"},
                                     {10.5, back, "PopUpCome1"},
                                     {10.5, p1, "PopUp0"},
                                     {11, "effect", "sounds/popup2.mp3"},
                                     {11, p1, "PopUp1 looped"},
                                     {13, p1, "PopUp2"},
                                     {13, back, "PopUpOut1"},
                                     {14, back, "PassangeOut"},
                                     {14, p1, "Walking looped"},
                                     {14, p2, "Walking looped"},
                                     {17, "particle", "particles/DressUpEnd.plist"},
                                     {19, "shopping.csb", "GirlCome"},
                                     {19.5, girl, "Walking looped"},
                                     {22, bubble, "PopCome0"},
                                     {22, girl, "PopUp0"},
                                     {22.5, girl, "PopUp1 looped"},
                                     {24.5, girl, "PopUp2"},
                                     {24.5, bubble, "PopOut0"},
                                 });
  EXPECT_TRUE(job_->girlStar->visible());
  EXPECT_TRUE(job_->girlGoods.itemAvailable[0]);
  EXPECT_TRUE(events("error").empty());
}

TEST_F(ShoppingTest, WalkersStopOnTheStandingPoseAndThePanelGoesAtSeventeen) {
  // A left leg at rotation 0 is the standing pose; walking swings it away from 0.
  auto leg = [this](const char* person) { return node(person)->find("LegL")->rotation(); };
  auto standsStill = [&](std::initializer_list<const char*> people) {
    // Looks at five frames in a row, stepping after each, so a leg that merely swings through 0 on
    // one frame does not pass for standing.
    for (int f = 0; f < 5; ++f, steps(1))
      for (auto* person : people) EXPECT_EQ(leg(person), 0) << person << " at " << now();
  };
  until(4);
  standsStill({"Pass1", "Pass2"});
  until(14.2);
  EXPECT_NE(leg("Pass1"), 0) << "walking on";
  // One frame early the panel must still be there, which pins its going to the frame at 17 rather
  // than to some time before it.
  until(17 - kFrame);
  EXPECT_TRUE(job_->backPanel->visible());
  until(17);
  EXPECT_FALSE(job_->backPanel->visible());
  until(21);
  standsStill({"Ch0"});
}

TEST_F(ShoppingTest, BreathingGoesOnWhileTheyWalkStandAndAsk) {
  // Walks and requests play on each figure's second timeline, so the first one breathes on.
  struct Case {
    double at;
    const char* person;
    const char* doing;
  };
  // Ordered by time, since the clock runs forward and each case watches one second: the case at 2
  // ends at 3, before the next begins at 4.2.
  const Case cases[] = {
      {2, "Pass1", "walking in"}, {4.2, "Pass2", "standing"},  {6, "Pass2", "asking"},
      {12, "Pass1", "asking"},    {15, "Pass2", "walking on"}, {20, "Ch0", "walking in"},
      {21.2, "Ch0", "standing"},  {23, "Ch0", "asking"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.person) + " " + c.doing);
    until(c.at);
    eng::Node* body = node(c.person)->find("Body");
    // Breathing shows as the body's changing height. The lowest and highest scale over 30 frames
    // are kept, and their distance must exceed 0.005; a body whose first timeline had been
    // replaced would stay at one scale.
    float low = body->scale_y(), high = low;
    for (int f = 0; f < 30; ++f, steps(1)) {
      low = std::min(low, body->scale_y());
      high = std::max(high, body->scale_y());
    }
    EXPECT_GT(high - low, 0.005f);
  }
}

TEST_F(ShoppingTest, DuringTheOpeningNoGoodAnswersAndTheHandPointerStaysHidden) {
  // Two moments well inside the opening and one just before its end, 25.5 - 2/30, or about 25.43.
  // The first good of both customers is tried at each, as these are the ones that will be offered
  // first.
  for (double t : {10.0, 22.0, kFirstOffer - 2 * kFrame}) {
    until(t);
    for (bool boy : {false, true}) {
      eng::Vec2 home = item(boy, 0)->position();
      drag(item(boy, 0)->bounds().center(), trolleyCentre(boy));
      EXPECT_EQ(item(boy, 0)->position(), home);
      EXPECT_FALSE(job_->handPointer->visible());
      EXPECT_FALSE(job_->busy);
    }
  }
  // Position alone would miss a good that landed and was put back, so the drop animation must not
  // have been played either.
  EXPECT_EQ(count("anim", "name", "girlitemDrop0"), 0u);
}

TEST_F(ShoppingTest, HomeDuringTheOpeningLeavesForTheSelectionPointingAtTheRepairingJob) {
  until(10);
  tap(job_->homeButton->position());
  // The stored position counts from zero, so 2 stands for job 3, the one that follows shopping in
  // the sequence.
  EXPECT_EQ(engine().store().get_int("HandPointerPosition", 0), 2);
  EXPECT_EQ(events("scene").back().str("class"), "GamePlaySceneSelection");
  EXPECT_EQ(count("effect", "path", "sounds/selection.mp3"), 1u);
  // Counts the animations played on the background file, which the opening uses for the
  // passengers' coming and going. The same count after second 26 shows that none of the steps due
  // from 10.5 on was played.
  auto opening = [this] {
    size_t n = 0;
    for (auto& e : events("anim")) n += e.str("file") == "shoppingBack.csb";
    return n;
  };
  size_t before = opening();
  until(26);
  EXPECT_EQ(opening(), before) << "the opening was stopped";
}

TEST_F(ShoppingTest, NextLeadsToTheJobAfterItInTheSequence) {
  struct RepairingStandIn {
    framework::SceneFactory old =
        framework::replace_job(3, &testing_support::StandInJob<3>::createScene);
    ~RepairingStandIn() { framework::replace_job(3, old); }
  } standIn;
  until(5);
  tap(job_->nextButton->position());
  EXPECT_EQ(events("scene").back().str("class"), "StandInJob3");
  EXPECT_EQ(events("effect").back().str("path"), "sounds/selection.mp3");
  EXPECT_FALSE(events("stopEffects").empty());
}

TEST_F(ShoppingTest, OnlyTheGoodUnderTheStarAnswers) {
  until(kFirstOffer);
  // Starts at 1 for the girl, because her good 0 is the one on offer, and at 0 for the boy, who
  // has not come yet: 6 + 7 = 13 goods that must stay put.
  for (bool boy : {false, true})
    for (int i = boy ? 0 : 1; i < GamePlaySceneShopping::kItems; ++i) {
      eng::Vec2 home = item(boy, i)->position();
      // Aims at the girl's trolley for the boy's goods too. It is the one in use now, so the
      // refusal must come from the good and not from where it is dropped.
      drag(item(boy, i)->bounds().center(), trolleyCentre(false));
      EXPECT_EQ(item(boy, i)->position(), home) << (boy ? "boy " : "girl ") << i;
      EXPECT_TRUE(job_->girlStar->visible());
      EXPECT_FALSE(job_->busy);
    }
  EXPECT_EQ(count("anim", "file", "shopping.csb"), 1u) << "only GirlCome";
  // The refused tries must leave the offered good usable, which an ordinary delivery proves.
  deliver(false, 0);
  EXPECT_EQ(count("anim", "name", "girlitemDrop0"), 1u);
}

TEST_F(ShoppingTest, EachBubbleShowsTheGoodTheStarThenMarks) {
  for (bool boy : {false, true})
    for (int i = 0; i < GamePlaySceneShopping::kItems; ++i) {
      SCOPED_TRACE((boy ? "boy " : "girl ") + std::to_string(i));
      eng::Node* bubble = boy ? job_->boyBubble : job_->girlBubble;
      auto* good = dynamic_cast<eng::Sprite*>(bubble->find("Good"));
      ASSERT_NE(good, nullptr);
      // Holds the picture last seen while the bubble was at full size. It is gathered frame by
      // frame during the wait, because the bubble has closed again by the time the good is
      // offered.
      std::string asked;
      while (!(boy ? job_->boyGoods.itemAvailable : job_->girlGoods.itemAvailable)[i]) {
        steps(1);
        if (bubble->find("Bubble")->scale_x() >= 1) asked = good->image();
      }
      auto* offered = dynamic_cast<eng::Sprite*>(item(boy, i));
      EXPECT_EQ(asked, offered->image());
      // The star must lie on the good itself; matching pictures alone would not show that the
      // right place is marked.
      EXPECT_TRUE(offered->bounds().contains((boy ? job_->boyStar : job_->girlStar)->position()));
      // Landing this good is what starts the next request, so the loop cannot go on without it.
      deliver(boy, i);
    }
}

TEST_F(ShoppingTest, AGoodLandsOnlyWithTheFingerInsideTheTrolleysBox) {
  until(kFirstOffer);
  // The finger's own point is tested against this box. The cases lie one unit to either side of
  // its edges, so a small change in the landing rule shows up.
  eng::Rect box = job_->girlTrolley->bounds();
  struct Case {
    const char* where;
    eng::Vec2 finger;
    bool lands;
  };
  // The landing case stands last because it uses up good 0, which all the cases pick up.
  const Case cases[] = {
      {"left of the box", {box.min_x() - 1, box.center().y}, false},
      {"right of the box", {box.max_x() + 1, box.center().y}, false},
      {"above the box", {box.center().x, box.max_y() + 1}, false},
      {"below the box", {box.center().x, box.min_y() - 1}, false},
      {"inside the top edge", {box.center().x, box.max_y() - 1}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    while (job_->busy) steps(1);
    // The good's box is read anew for each case, after the job is no longer busy and the good from
    // the last miss has flown home.
    down(item(false, 0)->bounds().center());
    move(c.finger);
    up(c.finger);
    EXPECT_EQ(count("anim", "name", "girlitemDrop0"), c.lands ? 1u : 0u);
  }
}

TEST_F(ShoppingTest, ALandingCheersAndOffersTheNextGoodSevenAndAHalfSecondsLater) {
  until(kFirstOffer);
  eng::Vec2 from = item(false, 0)->bounds().center();
  down(from);
  EXPECT_FALSE(job_->girlStar->visible());
  EXPECT_TRUE(job_->handPointer->visible());
  // A point 60 units left and below the pick-up point, used to see the good follow the finger
  // before it reaches the trolley.
  const eng::Vec2 held = from - eng::Vec2{60, 60};
  move(held);
  EXPECT_EQ(item(false, 0)->position(), held) << "follows the finger";
  engine().touches().move(trolleyCentre(false));
  double landed = now();
  steps(1);
  EXPECT_TRUE(job_->busy);
  EXPECT_FALSE(job_->handPointer->visible());
  // The good is withdrawn on landing, while the finger is still down, so it cannot be picked up or
  // landed twice.
  EXPECT_FALSE(job_->girlGoods.itemAvailable[0]);
  up(trolleyCentre(false));

  // The cheer blocks touches for three seconds; a tap one frame before its end must still be
  // refused.
  until(landed + 3 - kFrame);
  tapRefused(*job_->touchSparkle, {600, 100});
  until(landed + 3);
  EXPECT_FALSE(job_->busy);
  // The star already sits on the next good at three seconds but stays hidden until 7.5, when the
  // request has been made. Checking just one of the two would miss a star that shows too early.
  EXPECT_EQ(job_->girlStar->position(), job_->girlGoods.itemHome[1]);
  EXPECT_FALSE(job_->girlStar->visible());
  until(landed + 7.5 - 2 * kFrame);
  drag(item(false, 1)->bounds().center(), trolleyCentre(false));
  EXPECT_EQ(item(false, 1)->position(), job_->girlGoods.itemHome[1]) << "not offered yet";
  until(landed + 7.5);
  EXPECT_TRUE(job_->girlStar->visible());
  EXPECT_TRUE(job_->girlGoods.itemAvailable[1]);

  const std::string girl = "shoppingCh1.csb", bubble = "shoppingGirlPop.csb";
  auto steps_after = stepsSince(landed, landed + 7.5);
  ASSERT_GE(steps_after.size(), 2u);
  EXPECT_TRUE(std::regex_match(std::get<2>(steps_after[1]),
                               std::regex(R"(sounds/ShoppingDrag/[01]\.mp3)")));
  EXPECT_TRUE(std::regex_match(std::get<2>(steps_after[2]),
                               std::regex(R"(sounds/ShoppingExp/[0-4]\.mp3)")));
  // The drop sound and the praise are picked at random, so after their patterns have been checked
  // they are replaced by fixed words and the whole list can be compared at once.
  std::get<2>(steps_after[1]) = "drag", std::get<2>(steps_after[2]) = "praise";
  expectSteps(steps_after, {
                               {0, "shopping.csb", "girlitemDrop0"},
                               {0, "effect", "drag"},
                               {1, "effect", "praise"},
                               {1, girl, "exp"},
                               {3, "particle", "particles/DressUpEnd.plist"},
                               {4, bubble, "PopCome1"},
                               {4, girl, "PopUp0"},
                               {4.5, girl, "PopUp1 looped"},
                               {6.5, girl, "PopUp2"},
                               {6.5, bubble, "PopOut1"},
                           });
}

TEST_F(ShoppingTest, AGoodLetGoOutsideFliesHomeBlocksTouchesAndShowsTheStarAgain) {
  // A touch the system cancels must be treated like a lifted finger; otherwise the good would hang
  // in the air.
  for (bool cancelled : {false, true}) {
    SCOPED_TRACE(cancelled ? "cancelled" : "lifted");
    // The second round starts at 27.5, which leaves the first round's flight home time to finish.
    until(kFirstOffer + (cancelled ? 2 : 0));
    eng::Vec2 from = item(false, 0)->bounds().center();
    down(from);
    move({600, 120});
    if (cancelled)
      engine().touches().cancel({600, 120});
    else
      engine().touches().end({600, 120});
    double released = now();
    size_t stops = count("stopEffects", "", "");
    steps(1);
    EXPECT_TRUE(job_->busy);
    EXPECT_FALSE(job_->handPointer->visible());
    EXPECT_FALSE(job_->girlStar->visible());
    // Follows the flight to the good's home, measured from the release, with the busy flag telling
    // when touches are allowed again.
    expectFlyBack(*item(false, 0), job_->girlGoods.itemHome[0], released, job_->busy);
    EXPECT_TRUE(job_->girlStar->visible());
    EXPECT_TRUE(job_->girlGoods.itemAvailable[0]) << "still offered";
    EXPECT_EQ(count("stopEffects", "", ""), stops) << "the release leaves the sounds playing";
  }
  deliver(false, 0);
  EXPECT_EQ(count("anim", "name", "girlitemDrop0"), 1u);
}

TEST_F(ShoppingTest, AfterTheGirlsSeventhGoodTheBoyTakesOverThirteenAndAHalfSecondsLater) {
  for (int i = 0; i < 6; ++i) deliver(false, i);
  double landed = deliver(false, 6);
  // The small margin absorbs rounding in the summed frame times, which could otherwise add a frame
  // to the wait. ASSERT ends the test at the first wrong frame instead of reporting hundreds.
  while (now() < landed + 13.5 - 1e-9) {
    ASSERT_TRUE(job_->busy) << "at " << now() - landed;
    ASSERT_FALSE(job_->boyGoods.itemAvailable[0]);
    steps(1);
  }
  EXPECT_FALSE(job_->busy);
  EXPECT_TRUE(job_->boyStar->visible());
  EXPECT_TRUE(job_->boyGoods.itemAvailable[0]);
  // Starts two seconds after the landing, past the random drop sound and praise, so the times
  // below are two less than those after the landing: RemoveGirl at 3 is 5 seconds after it, and
  // PopOut0 at 10.5 is 12.5. The star follows one second later, at 13.5.
  auto after = stepsSince(landed + 2, landed + 13.5);
  const std::string boy = "shoppingCh2.csb", bubble = "shoppingBoyPop.csb";
  expectSteps(after, {
                         {1, "particle", "particles/DressUpEnd.plist"},
                         {3, "shopping.csb", "RemoveGirl"},
                         {3, "shoppingCh1.csb", "Walking looped"},
                         {5, "shopping.csb", "BoyCome"},
                         {5.5, boy, "Walking looped"},
                         {8, bubble, "PopCome0"},
                         {8, boy, "PopUp0"},
                         {8.5, boy, "PopUp1 looped"},
                         {10.5, boy, "PopUp2"},
                         {10.5, bubble, "PopOut0"},
                     });
  until(landed + 9.5);  // stopped on the standing pose at 9
  EXPECT_EQ(node("Ch1")->find("LegL")->rotation(), 0) << "the boy stands still";
}

TEST_F(ShoppingTest, TheJobEndsEightSecondsAfterTheBoysSeventhGood) {
  deliverAll(false);
  for (int i = 0; i < 6; ++i) deliver(true, i);
  double landed = deliver(true, 6);
  // The completion sound must be absent one frame early and present at eight seconds.
  until(landed + 8 - kFrame);
  EXPECT_EQ(count("effect", "path", "sounds/completion-sound-1.mp3"), 0u);
  until(landed + 8);
  // Measured from two seconds after the landing, so the ending at 6 is the eighth second.
  auto after = stepsSince(landed + 2, landed + 8);
  expectSteps(after, {
                         {1, "particle", "particles/DressUpEnd.plist"},
                         {3, "shopping.csb", "RemoveBoy"},
                         {3, "shoppingCh2.csb", "Walking looped"},
                         {6, "effect", "sounds/completion-sound-1.mp3"},
                         {6, "particle", "Complation"},
                         // The popup starts its reward at once.
                         {6, "effect", "sounds/when-sparkles-drop.mp3"},
                         {6, "levelUpMenu.csb", "ToyRewardGiven"},
                     });
  EXPECT_FALSE(job_->busy);
  // The buttons are shrunk to nothing rather than hidden, hence the check of the scale; the sound
  // menu is made invisible.
  EXPECT_EQ(job_->homeButton->scale_x(), 0);
  EXPECT_EQ(job_->nextButton->scale_x(), 0);
  EXPECT_FALSE(job_->soundMenu->visible());
  // The popup is found by its type among the job's children, as the job offers no pointer to it
  // here.
  LevelUp* popup = nullptr;
  for (auto& child : job_->children())
    if (auto* p = dynamic_cast<LevelUp*>(child.get())) popup = p;
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->level, 2);
  EXPECT_EQ(popup->z_order(), 10);
  EXPECT_TRUE(events("error").empty());

  // The popup's replay goes through the job sequence back to a fresh shopping job.
  seconds(1.5);
  tap(center_of("replay"));
  seconds(0.6);
  EXPECT_EQ(events("scene").back().str("class"), "GamePlaySceneShopping");
  EXPECT_EQ(events("entered").back().str("class"), "GamePlaySceneShopping");
  // One entry for the first start and one for the replay, so the job was really entered again.
  EXPECT_EQ(events("entered").size(), 2u);
}

TEST_F(ShoppingTest, SoundVariantsStayWithinTheirFiles) {
  // One landing per seed: its drop sound and its praise.
  const uint32_t seeds[GamePlaySceneShopping::kItems] = {1, 2, 7, 42, 1000, 65535, 4294967295u};
  for (int i = 0; i < GamePlaySceneShopping::kItems; ++i) {
    SCOPED_TRACE("seed " + std::to_string(seeds[i]));
    while (!job_->girlGoods.itemAvailable[i]) steps(1);
    // Seeded after the good is offered and before it is dropped, so the picks of this landing come
    // from this seed and not from anything drawn during the wait.
    engine().random().seed(seeds[i]);
    size_t before = events("effect").size();
    double landed = deliver(false, i);
    until(landed + 1);
    auto effects = events("effect");
    // Exactly two new sounds by one second after the landing: the drop sound at once and the
    // praise at one second. Their indices below depend on this count.
    ASSERT_EQ(effects.size(), before + 2);
    EXPECT_TRUE(std::regex_match(effects[before].str("path"),
                                 std::regex(R"(sounds/ShoppingDrag/[01]\.mp3)")));
    EXPECT_TRUE(std::regex_match(effects[before + 1].str("path"),
                                 std::regex(R"(sounds/ShoppingExp/[0-4]\.mp3)")));
    // A name that fits the pattern could still lack its file, so each is looked up in the asset
    // tree.
    for (size_t e = before; e < effects.size(); ++e)
      EXPECT_TRUE(engine().files().find(effects[e].str("path"))) << effects[e].str("path");
  }
}

}  // namespace
