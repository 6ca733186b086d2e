/*
 * Drives the cleaning job through its scene with simulated touches and checks times, sounds,
 * animations and node state against the recorded trace. The fixture builds the scene, hands it to
 * the engine and keeps a raw pointer to the job layer, whose fields the tests read and sometimes
 * set to skip earlier stages. A press, a move and a lift take a frame each, so waits are shortened
 * by the frames already spent, and several deadlines are checked twice: one frame before and on
 * time. The panel fixture adds a way to open a panel through its tool.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/particles.h"
#include "engine/sprite.h"
#include "engine/timeline.h"
#include "jobs/cleaning/cleaning_scene.h"
#include "scenes/level_up.h"
#include "tests/support/game_fixture.h"

namespace {

constexpr double kFrame = 1.0 / 30;

eng::Vec2 centre(eng::Node* n) {
  return n->world_bounds().center();
}

class CleaningTest : public testing_support::GameTest {
 protected:
  // The job layer is the scene's first child. Its pointer has to be read before std::move hands
  // the scene to start(), since the local handle must not be used afterwards; job_ then holds
  // while the scene lives.
  CleaningTest() {
    auto scene = GamePlaySceneCleaning::createScene();
    job_ = static_cast<GamePlaySceneCleaning*>(scene->children()[0].get());
    start(std::move(scene));
  }
  // Skips to the moment tool i is offered.
  void offer_only(int i) {
    // Three seconds let the opening run to its end, where it offers tool zero; the flags are then
    // overwritten, so that offer does not survive unless i is 0. The vector is set to six entries,
    // so i must lie in 0 to 5. It can be called again later in a test to jump to another tool.
    seconds(3);
    job_->toolBar.itemAvailable.assign(6, false);
    job_->toolBar.itemAvailable[i] = true;
  }
  bool offered(int i) const { return job_->toolBar.itemAvailable[i]; }
  // Times of the "effect" events for a sound.
  std::vector<double> effect_times(const std::string& path) const {
    std::vector<double> out;
    for (auto& e : trace_)
      if (e.ev == "effect" && e.str("path") == path) out.push_back(e.t);
    return out;
  }
  double anim_time(const std::string& name) const { return time_of("anim", "name", name); }
  GamePlaySceneCleaning* job_;
};

TEST_F(CleaningTest, TheOpeningOffersToolZeroAfterThreeSecondsAndNothingAnswersBefore) {
  EXPECT_EQ(effect_times("sounds/cleaningstart.mp3"), std::vector<double>{0});
  seconds(1);
  EXPECT_NEAR(anim_time("ButtonCome"), 1.0, 1e-9);
  // The tap comes at 1 s and takes two frames, a press and a lift. The wait after it is 1.9 s less
  // those two frames, which ends at 2.9 s, three frames before the offer at 3 s.
  tap(centre(job_->toolBar.items[0]));
  seconds(1.9 - 2.0 / 30);
  EXPECT_FALSE(offered(0));
  EXPECT_EQ(effect_times("sounds/selection.mp3").size(), 0u);
  seconds(0.1);
  EXPECT_TRUE(offered(0));
  EXPECT_NEAR(anim_time("btnAni0"), 3.0, 1e-9);
  EXPECT_EQ(job_->toolBar.itemHome[2], (eng::Vec2{365.33f, 91.43f}));
}

TEST_F(CleaningTest, TheOpeningsStepsLoopWhereTheChildMustSeeThemMove) {
  until(3);
  expectSteps(stepsSince(0, 3), {
                                    {0, "cleaningback.csb", "BackAni looped"},
                                    {0, "cleaningGirl.csb", "Breathing looped"},
                                    {0, "cleaningGirl.csb", "TrainAni looped"},
                                    {0, "effect", "sounds/cleaningstart.mp3"},
                                    {1, "cleaning.csb", "ButtonCome"},
                                    {3, "cleaning.csb", "btnAni0 looped"},
                                });
}

TEST_F(CleaningTest, ATapOnAToolNotOfferedOnlySparkles) {
  offer_only(0);
  size_t effects = events("effect").size();
  tap(centre(job_->toolBar.items[3]));
  EXPECT_EQ(events("effect").size(), effects);
  EXPECT_EQ(job_->touchSparkle->position(), job_->to_local(centre(job_->toolBar.items[3])));
  EXPECT_TRUE(offered(0));
  EXPECT_FALSE(offered(3));
}

TEST_F(CleaningTest, HomeWritesOneAndLeavesFromAnyStage) {
  // Both stages are played on the same scene: tool 0 is used first, and offer_only() then jumps to
  // tool 3. Home is tapped once, after the loop, so it has to answer late in the job too.
  for (int stage : {0, 3}) {
    offer_only(stage);
    tap(centre(job_->toolBar.items[stage]));
    seconds(3);
  }
  tap(centre(job_->homeButton));
  EXPECT_EQ(engine().store().get_int("HandPointerPosition", 0), 1);
  EXPECT_EQ(events("scene").back().str("class"), "GamePlaySceneSelection");
}

TEST_F(CleaningTest, RubbingCleansAPatchOnItsTwoHundredAndThirtySixthMove) {
  offer_only(1);
  for (auto* patch : job_->dirt) patch->set_position(100, 600);  // out of the way
  eng::Node* patch = job_->dirt[0];
  patch->set_position(500, 300);
  down(centre(job_->toolBar.items[1]));
  EXPECT_FLOAT_EQ(job_->toolBar.items[1]->scale_x(), 0.9f);
  for (int m = 1; m <= 235; ++m) move({500.0f + float(m % 2), 300});
  // A move takes one from the opacity: 255 - 235 = 20. A patch at 20 is not yet clean; the next
  // move takes it straight to 0 and sets its flag, which makes 236 moves in all.
  EXPECT_EQ(patch->opacity(), 20);
  EXPECT_FALSE(job_->dirtClean[0]);
  EXPECT_TRUE(job_->rubEffects[0]->visible());
  EXPECT_EQ(effect_times("sounds/floor-cleaning.mp3").size(), 7u);  // every 30th move
  move({500, 300});
  EXPECT_EQ(patch->opacity(), 0);
  EXPECT_TRUE(job_->dirtClean[0]);
  EXPECT_FALSE(job_->rubEffects[0]->visible());
}

TEST_F(CleaningTest, TwoOverlappedPatchesFadeTogetherAndCountTwice) {
  offer_only(1);
  job_->dirt[0]->set_position(500, 300);
  job_->dirt[1]->set_position(500, 300);
  job_->dirt[2]->set_position(100, 600);
  down(centre(job_->toolBar.items[1]));
  // Both patches lie under the brush, so a move counts once for each: 15 moves fade either patch
  // to 255 - 15 = 240 but bring the shared count to 30, which is when the rubbing sound plays.
  for (int m = 0; m < 15; ++m) move({500, 300});
  EXPECT_EQ(job_->dirt[0]->opacity(), 240);
  EXPECT_EQ(job_->dirt[1]->opacity(), 240);
  EXPECT_EQ(job_->brushRubCount, 30);
  EXPECT_EQ(effect_times("sounds/floor-cleaning.mp3").size(), 1u);
}

TEST_F(CleaningTest, ACleanPatchUnderTheBrushResetsTheCountAndStopsTheSounds) {
  offer_only(1);
  job_->dirt[0]->set_position(500, 300);
  job_->dirt[1]->set_position(500, 300);
  job_->dirt[2]->set_position(100, 600);
  job_->dirt[0]->set_opacity(0);
  job_->dirtClean[0] = true;
  down(centre(job_->toolBar.items[1]));
  size_t stops = events("stopEffects").size();
  for (int m = 0; m < 40; ++m) move({500, 300});
  // Patch 1 still fades by one a move, 255 - 40 = 215. The clean patch 0 puts the count back to 0,
  // then patch 1 raises it to 1, so the count does not get near 30 and no sound starts.
  EXPECT_EQ(job_->dirt[1]->opacity(), 215);
  EXPECT_EQ(job_->brushRubCount, 1);  // reset by the clean patch before every rub
  EXPECT_EQ(events("stopEffects").size(), stops + 40);
  EXPECT_TRUE(effect_times("sounds/floor-cleaning.mp3").empty());
}

TEST_F(CleaningTest, TheThirdCleanPatchOffersTheDusterThreeAndAHalfSecondsLater) {
  offer_only(1);
  job_->dirt[0]->set_opacity(0);
  job_->dirt[1]->set_opacity(0);
  job_->dirtClean[0] = job_->dirtClean[1] = true;
  // Two moves from clean: the first takes 21 to 20, the second finishes the patch. With the other
  // two already marked clean, this one is the third and ends the stage.
  job_->dirt[2]->set_opacity(21);
  job_->dirt[2]->set_position(500, 300);
  down(centre(job_->toolBar.items[1]));
  move({500, 300});  // 21 -> 20
  // Read before the move, because the move acts at this time and then lets a frame pass. After it
  // the clock is one frame on, so 3.5 s less two frames ends one frame short of the deadline.
  double clean_at = director().time();
  move({500, 300});  // clean
  EXPECT_TRUE(job_->busy);
  EXPECT_FALSE(offered(1));
  seconds(3.5 - 2.0 / 30);  // the move has taken a frame
  EXPECT_FALSE(offered(2));
  seconds(1.0 / 30);
  EXPECT_TRUE(offered(2));
  EXPECT_NEAR(anim_time("SpidarCome"), clean_at + 2.5, 1e-6);
  EXPECT_FLOAT_EQ(job_->toolBar.items[1]->scale_x(), 0.37f);
  EXPECT_NEAR(job_->toolBar.items[1]->position().x, job_->toolBar.itemHome[1].x, 1e-3);
  EXPECT_NEAR(job_->toolBar.items[1]->position().y, job_->toolBar.itemHome[1].y, 1e-3);
}

TEST_F(CleaningTest, TheDusterCountsOnlyWithTheFingerInsideTheSpider) {
  offer_only(2);
  eng::Node* spider = job_->spider;
  spider->set_position(600, 300);
  eng::Rect box = spider->bounds();
  down(centre(job_->toolBar.items[2]));
  // Beside the spider, close enough for the duster itself to overlap it.
  for (int m = 0; m < 10; ++m) move({box.max_x() + 5, box.center().y});
  // Ten moves beside the box change nothing, and ten inside it take one each: 255 - 10 = 245. What
  // counts is the finger's point, not the outline of the duster.
  EXPECT_EQ(spider->opacity(), 255);
  for (int m = 0; m < 10; ++m) move(box.center());
  EXPECT_EQ(spider->opacity(), 245);
  EXPECT_TRUE(job_->dusterEffect->visible());
  // Letting go keeps the progress and sends the duster home.
  up(box.center());
  seconds(0.5);
  EXPECT_EQ(spider->opacity(), 245);
  EXPECT_NEAR(job_->toolBar.items[2]->position().x, 365.33f, 1e-3);
  EXPECT_NEAR(job_->toolBar.items[2]->position().y, 91.43f, 1e-3);
  EXPECT_FALSE(job_->dusterEffect->visible());
  EXPECT_TRUE(offered(2));
}

TEST_F(CleaningTest, TheNozzleAtTheFuelCapEndsInThePopupEightAndAHalfSecondsLater) {
  offer_only(5);
  down(centre(job_->toolBar.items[5]));
  // The press has already used its frame, so this is the time of the move itself. From here the
  // move and the lift take two frames, and 8.5 s less three frames stops one frame before the
  // popup.
  double met_at = director().time();
  move(centre(job_->fuelCap));
  EXPECT_FALSE(job_->toolBar.items[5]->visible());
  EXPECT_EQ(effect_times("sounds/petrol-fillin.mp3").size(), 1u);
  up(centre(job_->fuelCap));
  seconds(8.5 - 3.0 / 30);  // the move and the lift have taken two frames
  EXPECT_NE(job_->homeButton->scale_x(), 0);
  seconds(1.0 / 30);
  // Home is put away by scaling it to 0, so its scale and not its visibility tells that the popup
  // has taken over.
  EXPECT_EQ(job_->homeButton->scale_x(), 0);
  EXPECT_NEAR(time_of("effect", "path", "sounds/completion-sound-1.mp3"), met_at + 8.5, 1e-6);
  bool popup = false;
  for (auto& c : job_->children()) popup = popup || dynamic_cast<LevelUp*>(c.get());
  EXPECT_TRUE(popup);
}

class CleaningPanelTest : public CleaningTest {
 protected:
  using Panel = GamePlaySceneCleaning::Panel;
  // Opens a panel through its tool and waits until its first piece is offered.
  void open(int tool, Panel& panel) {
    // The loop below gives the panel 120 frames, 4 s, to offer its first piece. It stops at the
    // offer, so the caller starts on the frame where piece 0 can be taken. The function returns
    // void because ASSERT_TRUE needs that.
    offer_only(tool);
    tap(centre(job_->toolBar.items[tool]));
    for (int f = 0; f < 120 && !panel.itemAvailable[0]; ++f) steps(1);
    ASSERT_TRUE(panel.itemAvailable[0]);
  }
};

TEST_F(CleaningPanelTest, APieceLandsOnlyWithTheFingerInsideItsTarget) {
  open(0, job_->dustbin);
  eng::Node* item = job_->dustbin.items[0];
  eng::Rect bin = job_->dustbin.targets[0]->world_bounds();
  down(centre(item));
  // The piece overlaps the bin while the finger stays just outside it.
  move({bin.min_x() - 2, bin.center().y});
  EXPECT_TRUE(job_->dustbin.itemDragging[0]);
  move(bin.center());
  EXPECT_FALSE(job_->dustbin.itemDragging[0]);
  EXPECT_FALSE(job_->dustbin.itemAvailable[0]);
  up(bin.center());
  seconds(1.3333);
  EXPECT_TRUE(job_->dustbin.itemAvailable[1]);
  EXPECT_FALSE(effect_times("sounds/DustBin/0.mp3").empty());
}

TEST_F(CleaningPanelTest, AWrongDropFliesBackAndBlocksTouchesForHalfASecond) {
  open(3, job_->board);
  eng::Node* item = job_->board.items[0];
  eng::Vec2 home = job_->board.itemHome[0];
  down(centre(item));
  EXPECT_TRUE(job_->board.targets[0]->visible());  // its shadow shows while held
  move({480, 300});
  up({480, 300});
  EXPECT_TRUE(job_->busy);
  EXPECT_FALSE(job_->board.targets[0]->visible());
  // The flight home is over by 0.3 s, but touches stay blocked until 0.5 s. The second wait goes
  // to about 0.7 s, past that point, and the piece is offered again.
  seconds(0.3);
  EXPECT_EQ(item->position(), home);
  seconds(0.4);
  EXPECT_FALSE(job_->busy);
  EXPECT_TRUE(job_->board.itemAvailable[0]);
}

TEST_F(CleaningPanelTest, BoardPieceThreeKeepsItsPieceAndShadowAndTheFifthOffersToolFour) {
  open(3, job_->board);
  double landed = 0;
  for (int k = 0; k < 5; ++k) {
    for (int f = 0; f < 30 * 8 && !job_->board.itemAvailable[k]; ++f) steps(1);
    ASSERT_TRUE(job_->board.itemAvailable[k]) << k;
    for (int later = k + 1; later < 5; ++later) {
      EXPECT_FALSE(job_->board.targets[later]->visible())
          << "place " << later << " is not outlined while tile " << k << " is offered";
    }
    // Places 3 and 4 are outlined as soon as their tile is offered, places 0 to 2 when the tile is
    // held, which is checked after the press.
    if (k >= 3) {
      EXPECT_TRUE(job_->board.targets[k]->visible()) << "place " << k << " outlined";
    }
    EXPECT_EQ(stepsSince(now(), now()).back(),
              (Step{0, "cleaningboardRepair.csb", "itemAni" + std::to_string(k) + " looped"}));
    eng::Vec2 target = centre(job_->board.targets[k]);
    down(centre(job_->board.items[k]));
    if (k <= 2) {
      EXPECT_TRUE(job_->board.targets[k]->visible()) << "shadow " << k << " shows";
    }
    landed = director().time();
    move(target);
    up(target);
    if (k == 3) {
      EXPECT_TRUE(job_->board.items[3]->visible());
      EXPECT_TRUE(job_->board.targets[3]->visible());
    } else {
      EXPECT_FALSE(job_->board.items[k]->visible());
    }
  }
  seconds(6 - 3.0 / 30);  // the move and the lift have taken two frames
  EXPECT_FALSE(offered(4));
  seconds(1.0 / 30);
  EXPECT_TRUE(offered(4));
  EXPECT_NEAR(time_of("anim", "name", "btnAni4"), landed + 6, 1e-6);
}

TEST_F(CleaningPanelTest, TrackPieceZeroNeedsOnlyATap) {
  open(4, job_->track);
  // Piece 0 has no drag: the press itself drops it, so the drop animation carries the time read
  // before the tap and the piece is not marked as dragging.
  double tapped_at = director().time();
  tap(centre(job_->track.items[0]));
  EXPECT_FALSE(job_->track.itemAvailable[0]);
  EXPECT_FALSE(job_->track.itemDragging[0]);
  EXPECT_NEAR(time_of("anim", "name", "itemDrop0"), tapped_at, 1e-6);
  seconds(2);
  EXPECT_TRUE(job_->track.itemAvailable[1]);
  EXPECT_FALSE(job_->busy);
}

TEST_F(CleaningPanelTest, TheLastTrackPieceBringsTheTrainThatRunsOnWhileTheNozzleIsOffered) {
  open(4, job_->track);
  tap(centre(job_->track.items[0]));
  for (int k = 1; k < 5; ++k) {
    while (!job_->track.itemAvailable[k]) steps(1);
    down(centre(job_->track.items[k]));
    move(centre(job_->track.targets[k]));
    up(centre(job_->track.targets[k]));
  }
  double landed = now() - 2 * kFrame;  // the lift and the frame after it
  until(landed + 12);
  const std::string track = "cleaningTrackRepair.csb";
  // 1.5 s and 40 frames make 2.8333 s. The train thus comes at 8.8333 s and the nozzle is offered
  // at 11.8333 s, just inside the 12 s window that the table covers.
  const double stopped = 1.5 + 40 * kFrame;  // the two stops of the sounds
  expectSteps(stepsSince(landed, landed + 12),
              {
                  {0, track, "itemDrop4"},
                  {0, "effect", "sounds/drag-items.mp3"},
                  {stopped + 1, "particle", "star"},
                  {stopped + 2, "cleaning.csb", "TrackShow"},
                  {stopped + 4, "particle", "particles/DressUpEnd.plist"},
                  {stopped + 6, "cleaningTrain.csb", "TrainComing"},
                  {stopped + 6, "effect", "sounds/train-sound.mp3"},
                  {stopped + 9, "cleaningTrain.csb", "TrainAni looped"},
                  {stopped + 9, "cleaning.csb", "btnAni5 looped"},
              });
}

// Reactions that offer nothing meanwhile leave touches open: home and next still answer.
TEST_F(CleaningPanelTest, PanelFadeInsAndTheFirstTrackPieceDoNotBlockTouches) {
  const eng::Vec2 blank{930, 20};  // grass, clear of buttons, tools and pieces
  struct Case {
    const char* reaction;
    std::function<void()> begin;
  };
  // The cases run in order on one scene. The third relies on the second: it waits for the first
  // track piece in the panel that the second opened.
  const Case cases[] = {
      {"board panel fading in",
       [&] {
         offer_only(3);
         tap(centre(job_->toolBar.items[3]));
       }},
      {"track panel fading in",
       [&] {
         offer_only(4);
         tap(centre(job_->toolBar.items[4]));
       }},
      {"first track piece tapped",
       [&] {
         for (int f = 0; f < 120 && !job_->track.itemAvailable[0]; ++f) steps(1);
         tap(centre(job_->track.items[0]));
       }},
  };
  for (const auto& c : cases) {
    c.begin();
    EXPECT_FALSE(job_->busy) << c.reaction;
    tap(blank);
    EXPECT_EQ(job_->touchSparkle->position(), blank) << c.reaction;
  }
}

}  // namespace
