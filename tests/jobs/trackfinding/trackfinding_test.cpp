// The track-finding job on the built asset tree: the way in, the intro, picking pieces up,
// laying them in the open gap or letting them fly home, the trains' runs and changes, and the
// popup at the end.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "engine/particles.h"
#include "engine/sprite.h"
#include "engine/timeline.h"
#include "framework/navigation.h"
#include "jobs/trackfinding/trackfinding_scene.h"
#include "scenes/level_up.h"
#include "scenes/selection.h"
#include "tests/support/game_fixture.h"

namespace {

// Plays the track-finding job by simulated touch and compares the recorded steps with its
// timetable. lay waits until a gap is open and the job is not busy, drags the matching piece there
// and returns the time it was laid; layAll does so for a whole line, which is how tests reach a
// later one. seenSince gives the steps from a moment on, with the random line sounds under one
// name. Pieces must be laid in order, because each gap opens after the train has run up to it. The
// way-in test has its own plain fixture, as it starts from the selection.
constexpr double kFrame = 1.0 / 30;
// The first train sets off at 3 and runs four seconds, after which the pieces can be taken.
constexpr double kPiecesOpen = 7;
const std::string kRoot = "TrackFinding.csb", kPanel = "TrackFindingButton.csb";
const std::string kBurst = "particles/DressUpEnd.plist";

using Step = std::tuple<double, std::string, std::string>;

std::string trainFile(int t) {
  return "TrackFindingTrain" + std::to_string(t + 1) + ".csb";
}

class TrackFindingTest : public testing_support::GameTest {
 protected:
  void SetUp() override {
    // Written before the scene is created, so the job finds the sound switched on whatever the
    // store held.
    engine().store().set_bool("soundState", true);
    start(GamePlaySceneTrackFinding::createScene());
    job_ = dynamic_cast<GamePlaySceneTrackFinding*>(director().scene()->children().front().get());
    ASSERT_NE(job_, nullptr);
  }
  GamePlaySceneTrackFinding::Track& track(int t) { return job_->tracks[size_t(t)]; }
  eng::Node* piece(int t, int i) { return track(t).items[size_t(i)]; }
  eng::Node* gap(int t, int i) { return track(t).targets[size_t(i)]; }
  eng::Vec2 pieceAt(int t, int i) { return piece(t, i)->bounds().center(); }
  eng::Vec2 gapAt(int t, int i) { return gap(t, i)->bounds().center(); }
  // A closed gap has scale 0 and an open one 0.75. That number is exact in binary, so a plain
  // comparison holds; a gap at any scale in between does not count as open.
  bool open(int t, int i) { return gap(t, i)->scale_x() == 0.75f; }

  // Down on `from`, a few moves and the last one to `to`; the finger stays down.
  void dragTo(eng::Vec2 from, eng::Vec2 to) {
    down(from);
    for (int k = 1; k <= 3; ++k) move(from + (to - from) * (k / 4.0f));
    // The last move bypasses the helper so that the caller can read now() at the very moment a
    // piece lands.
    engine().touches().move(to);
  }
  // Waits for gap i of line t to open, then lays its piece; returns the time it was laid.
  double lay(int t, int i) {
    while (!open(t, i) || job_->busy) steps(1);
    // The wait above needs both conditions: a gap can be open while a piece is still flying home
    // and touches are blocked.
    dragTo(pieceAt(t, i), gapAt(t, i));
    double laid = now();
    steps(1);
    // By now the piece has been laid by the move itself, so the finger is lifted just to end the
    // touch.
    up(gapAt(t, i));
    return laid;
  }
  void layAll(int t) {
    for (int i = 0; i < GamePlaySceneTrackFinding::kPieces[size_t(t)]; ++i) lay(t, i);
  }
  // The steps from `from` on, with each line's random sound written "track sound".
  std::vector<Step> seenSince(double from, double to) const {
    // Any of the five sound files may be chosen, so the name is checked against the pattern and
    // replaced. A name outside the pattern stays as it is and makes the comparison fail.
    auto out = stepsSince(from, to);
    for (auto& [at, file, name] : out)
      if (std::regex_match(name, std::regex(R"(sounds/TrackFinding/[0-4]\.mp3)")))
        name = "track sound";
    return out;
  }
  std::vector<double> stopTimes() const {
    std::vector<double> out;
    for (auto& e : events("stopEffects")) out.push_back(e.t);
    return out;
  }
  // Event times are sums of frame steps, so they are compared with a margin far smaller than one
  // frame.
  bool stoppedAt(double t) const {
    for (double s : stopTimes())
      if (std::abs(s - t) < 1e-6) return true;
    return false;
  }

  GamePlaySceneTrackFinding* job_ = nullptr;
};

class TrackFindingWayInTest : public testing_support::GameTest {};

TEST_F(TrackFindingWayInTest, IsTheSixthJobAndTheSelectionsSixthBoardLeadsHereOnceUnlocked) {
  EXPECT_EQ(framework::job_factory(6), &GamePlaySceneTrackFinding::createScene);
  // Sets the stored flag that unlocks the sixth board; without it the tap would not be a test of
  // the way in.
  engine().store().set_bool("video10Viewed", true);
  start(GamePlaySceneSelection::createScene());
  seconds(1);
  tap(center_of("board6"));
  seconds(1);
  EXPECT_EQ(events("scene").back().str("class"), "GamePlaySceneTrackFinding");
  EXPECT_TRUE(events("error").empty());
}

TEST_F(TrackFindingTest, TheIntroBringsTheFirstTrainAndOffersItsPiecesAtSeven) {
  until(kPiecesOpen);
  expectSteps(seenSince(0, kPiecesOpen), {
                                             {0, "TrackFindingBack.csb", "BackAni looped"},
                                             {0, "effect", "sounds/trackfindingstart.mp3"},
                                             {1, kPanel, "itemCome0"},
                                             {1, trainFile(0), "RemoveText"},
                                             {3, "effect", "sounds/train-sound1.mp3"},
                                             {3, kRoot, "TrainMove0"},
                                             {3, trainFile(0), "TrainMove0"},
                                             {7, kPanel, "itemAni0 looped"},
                                         });
  // Comparing the whole list shows that the sounds are stopped once, at seven, and at no time
  // before.
  EXPECT_EQ(stopTimes(), std::vector<double>{kPiecesOpen});
  EXPECT_TRUE(open(0, 0));
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(track(0).itemAvailable[size_t(i)]) << i;
    // The homes must equal where the pieces rest after itemCome0; a home recorded earlier would
    // send a missed piece to the wrong place.
    EXPECT_EQ(track(0).itemHome[size_t(i)], piece(0, i)->position()) << i;
    if (i) {
      EXPECT_FALSE(open(0, i)) << i;
    }
  }
  EXPECT_TRUE(events("error").empty());
}

TEST_F(TrackFindingTest, NothingIsPickedUpBeforeSevenAndTheNextButtonsPlaceDoesNothing) {
  // The three times fall after itemCome0 has begun, while the train is running, and just before
  // the end, at 7 - 2/30, or about 6.93.
  for (double t : {2.0, 5.0, kPiecesOpen - 2 * kFrame}) {
    until(t);
    eng::Vec2 home = piece(0, 0)->position();
    dragTo(pieceAt(0, 0), gapAt(0, 0));
    steps(1);
    up(gapAt(0, 0));
    EXPECT_EQ(piece(0, 0)->position(), home) << t;
    EXPECT_FALSE(job_->busy);
  }
  // The spot is tapped although this job offers no way on from here: neither a new scene nor a
  // message may follow.
  tap(job_->nextButton->position());
  EXPECT_EQ(events("scene").size(), 1u);
  EXPECT_TRUE(events("send").empty());
  until(kPiecesOpen + 1);
  // Looks again a second after the pieces open, in case one of the early drags was remembered and
  // took effect late.
  EXPECT_FALSE(track(0).segments[0]->visible());
}

TEST_F(TrackFindingTest, HomeDuringTheIntroLeavesForTheSelectionPointingAtTheFirstJob) {
  until(2);
  tap(job_->homeButton->position());
  EXPECT_EQ(engine().store().get_int("HandPointerPosition", -1), 0);
  // The sparkle moved to the tapped place, so the button did not keep the touch from the job's own
  // handling.
  EXPECT_EQ(job_->touchSparkle->position(), job_->homeButton->position()) << "the touch goes on";
  EXPECT_EQ(events("scene").back().str("class"), "GamePlaySceneSelection");
  EXPECT_EQ(events("effect").back().str("path"), "sounds/selection.mp3");
  // Events recorded from here on belong to the time after leaving. None may be on the tray's file,
  // where the intro would still have started itemAni0 at 7.
  size_t anims = events("anim").size();
  until(kPiecesOpen + 1);
  for (size_t i = anims; i < events("anim").size(); ++i)
    EXPECT_NE(events("anim")[i].str("file"), kPanel) << "the intro was stopped";
}

TEST_F(TrackFindingTest, PickingAPieceUpSettlesTheTrayAndThePieceFollowsTheFinger) {
  // One frame past seven, so that the start of itemAni0 falls outside the compared steps and
  // itemEmpty0 stands alone.
  until(kPiecesOpen + kFrame);
  double picked = now();
  down(pieceAt(0, 2));
  expectSteps(seenSince(picked, now()), {{0, kPanel, "itemEmpty0"}});
  EXPECT_EQ(track(0).selectedItem, 2);
  move({500, 220});
  EXPECT_EQ(piece(0, 2)->position(), (eng::Vec2{500, 220}));
  up({500, 220});
}

TEST_F(TrackFindingTest, APieceOfAnotherNumberNeverLandsAndFliesHomeOverTheOpenGap) {
  for (int t = 0; t < GamePlaySceneTrackFinding::kTracks; ++t) {
    // Completes the line before, since the next one's gap 0 opens after the trains have changed.
    if (t > 0) layAll(t - 1);
    while (!open(t, 0) || job_->busy) steps(1);
    const std::string line = std::to_string(t);
    // Gap 0 is the open one, so every other piece of the line is a wrong one; piece 0 is left out
    // because it would land.
    for (int i = 1; i < GamePlaySceneTrackFinding::kPieces[size_t(t)]; ++i) {
      SCOPED_TRACE("line " + line + " piece " + std::to_string(i));
      while (job_->busy) steps(1);
      steps(1);  // past the tray's last start
      eng::Vec2 home = piece(t, i)->position();
      double picked = now();
      // Drags right to the middle of the gap, so only the piece's number can be the reason that it
      // does not land.
      dragTo(pieceAt(t, i), gapAt(t, 0));
      steps(1);
      EXPECT_EQ(piece(t, i)->position(), gapAt(t, 0)) << "held over the gap";
      engine().touches().end(gapAt(t, 0));
      double released = now();
      // Between pick-up and release there are just two steps: the tray settles, and the flight
      // sound starts at the release.
      expectSteps(seenSince(picked, released),
                  {{0, kPanel, "itemEmpty" + line},
                   {released - picked, "effect", JobScene::kFlyBackSound}});
      steps(1);
      EXPECT_TRUE(job_->busy);
      EXPECT_TRUE(piece(t, i)->visible());
      EXPECT_TRUE(track(t).itemAvailable[size_t(i)]);
      EXPECT_TRUE(open(t, 0));
      // The flight takes 0.3 seconds but touches stay blocked until 0.5, when the sounds are
      // stopped and the tray's looped animation starts again.
      until(released + 0.3);
      EXPECT_EQ(piece(t, i)->position(), home) << "home on the tray in 0.3 s";
      until(released + 0.5 - kFrame);
      EXPECT_TRUE(job_->busy);
      tapRefused(*job_->touchSparkle, {600, 460});
      until(released + 0.5);
      EXPECT_FALSE(job_->busy);
      EXPECT_TRUE(stoppedAt(released + 0.5));
      expectSteps(
          seenSince(released, released + 0.5),
          {{0, "effect", JobScene::kFlyBackSound}, {0.5, kPanel, "itemAni" + line + " looped"}});
    }
    EXPECT_FALSE(track(t).segments[1]->visible());
    // After all the wrong tries the line's count is untouched, so no later run or gap can be
    // thrown out of step.
    EXPECT_EQ(job_->laidCount[size_t(t)], 0);
  }
}

TEST_F(TrackFindingTest, ACancelledTouchLetsThePieceGoAsALiftedFingerDoes) {
  until(kPiecesOpen);
  eng::Vec2 home = piece(0, 0)->position();
  down(pieceAt(0, 0));
  move({480, 450});
  // The cancel is sent where the finger is, away from any gap, so the piece has to fly home and
  // the job must free itself after half a second.
  engine().touches().cancel({480, 450});
  steps(1);
  EXPECT_TRUE(job_->busy);
  seconds(0.5);
  EXPECT_EQ(piece(0, 0)->position(), home);
  EXPECT_FALSE(job_->busy);
}

TEST_F(TrackFindingTest, ThePieceLandsByTheFingerInsideTheOpenGapNotByItsOwnBox) {
  until(kPiecesOpen);
  eng::Rect hole = gap(0, 0)->bounds();
  struct Case {
    const char* where;
    eng::Vec2 finger;
    bool lands;
  };
  // The first two cases put the finger three units outside the gap and the third two units inside
  // its corner. The landing case is last because it uses up piece 0.
  const Case cases[] = {
      // The piece's box covers most of the gap, but the finger is below it.
      {"just below the gap", {hole.center().x, hole.min_y() - 3}, false},
      {"right of the gap", {hole.max_x() + 3, hole.center().y}, false},
      {"inside the gap's corner", {hole.max_x() - 2, hole.max_y() - 2}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    while (job_->busy) steps(1);
    dragTo(pieceAt(0, 0), c.finger);
    steps(1);
    // Checked while the finger is still down: landing happens on the move, so the laid segment
    // shows before the lift.
    EXPECT_EQ(track(0).segments[0]->visible(), c.lands);
    up(c.finger);
  }
}

// The stretch after a piece that is not its line's last: the train runs on to the next gap,
// which opens when it has arrived.
struct StretchCase {
  int track;
  int piece;  // laid: the count becomes piece + 1
  // Times here and in opens count from the moment the piece was laid.
  std::vector<Step> steps;
  double opens;
};

std::vector<StretchCase> stretchCases() {
  // The three steps that start every run together: the train's sound, the root scene's run and the
  // line's own, both with number k.
  auto move = [](int t, int k, double at) {
    return std::vector<Step>{{at, "effect", "sounds/train-sound1.mp3"},
                             {at, kRoot, "TrainMove" + std::to_string(k)},
                             {at, trainFile(t), "TrainMove" + std::to_string(k)}};
  };
  auto join = [](std::vector<Step> a, const std::vector<Step>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  std::vector<StretchCase> cases;
  // Here k is the count after laying, so piece k - 1 was laid and gap k opens next. The run starts
  // at 2 and takes four seconds, hence 6.
  for (int k = 1; k <= 3; ++k)
    cases.push_back({0, k - 1,
                     join(join({{0, "effect", "sounds/drag-items.mp3"},
                                {0, "particle", kBurst},
                                {0, "effect", "track sound"}},
                               move(0, k, 2)),
                          {{6, kPanel, "itemAni0 looped"}}),
                     6});
  // The line has three pieces, so only pieces 0 and 1 have another gap after them.
  for (int k = 1; k <= 2; ++k)
    cases.push_back({1, k - 1,
                     join(join({{0, "effect", "sounds/drag-items.mp3"},
                                {0, "effect", "track sound"},
                                {0, "particle", kBurst}},
                               move(1, k, 2)),
                          {{6, kPanel, "itemAni1 looped"}}),
                     6});
  // On the last line the burst comes a second after the piece and the run at 3 instead of 2, which
  // moves the opening to 7.
  for (int k = 1; k <= 3; ++k)
    cases.push_back({2, k - 1,
                     join(join({{0, "effect", "sounds/drag-items.mp3"},
                                {0, "effect", "track sound"},
                                {1, "particle", kBurst}},
                               move(2, k, 3)),
                          {{7, kPanel, "itemAni2 looped"}}),
                     7});
  // 3 + 2 + 3 = 8 cases, all pieces except each line's last; those are tested on their own below.
  return cases;
}

class TrackFindingStretchTest : public TrackFindingTest,
                                public ::testing::WithParamInterface<StretchCase> {};

INSTANTIATE_TEST_SUITE_P(EveryPieceButALinesLast, TrackFindingStretchTest,
                         ::testing::ValuesIn(stretchCases()), [](const auto& info) {
                           return "Line" + std::to_string(info.param.track) + "Piece" +
                                  std::to_string(info.param.piece);
                         });

TEST_P(TrackFindingStretchTest, RunsTheTrainOnAndOpensTheNextGapWhenItHasArrived) {
  const StretchCase& c = GetParam();
  // k is both the new count and the number of the gap that opens next: after piece 0 the count is
  // 1 and gap 1 follows.
  int t = c.track, k = c.piece + 1;
  // Each case starts a fresh job, so the lines before and the earlier pieces of this line are laid
  // first.
  for (int before = 0; before < t; ++before) layAll(before);
  for (int i = 0; i < c.piece; ++i) lay(t, i);
  double laid = lay(t, c.piece);
  EXPECT_FALSE(piece(t, c.piece)->visible());
  EXPECT_TRUE(track(t).segments[size_t(c.piece)]->visible());
  EXPECT_EQ(gap(t, c.piece)->scale_x(), 0);
  EXPECT_EQ(job_->laidCount[size_t(t)], k);
  // Unlike a piece flying home, a laid one leaves the job free, so the next piece can already be
  // picked up while the train runs.
  EXPECT_FALSE(job_->busy) << "laying does not block touches";
  until(laid + c.opens - kFrame);
  EXPECT_FALSE(open(t, k));
  until(laid + c.opens);
  EXPECT_TRUE(open(t, k));
  EXPECT_TRUE(stoppedAt(laid + c.opens));
  expectSteps(seenSince(laid, laid + c.opens), c.steps);
}

TEST_F(TrackFindingTest, DuringAStretchPiecesCanBeDraggedButNoneLandsAndLettingGoBlocksBriefly) {
  double laid = lay(0, 0);
  // Over the gap that opens next, before and after the train has set off, and over the one
  // just filled.
  struct Case {
    int target;
    double at;
  };
  // The run starts at 2 and gap 1 opens at 6. The tries at 0.2, 2.5 and 4.5 each block for half a
  // second, so all three are over before the opening. The last aims at gap 0, which is filled and
  // must not take a second piece.
  for (auto [target, at] : {Case{1, 0.2}, Case{1, 2.5}, Case{0, 4.5}}) {
    SCOPED_TRACE(target);
    until(laid + at);
    eng::Vec2 home = piece(0, 1)->position();
    dragTo(pieceAt(0, 1), gapAt(0, target) + eng::Vec2{0, 1});
    steps(1);
    EXPECT_EQ(piece(0, 1)->position(), (gapAt(0, target) + eng::Vec2{0, 1})) << "dragged";
    EXPECT_TRUE(piece(0, 1)->visible());
    engine().touches().end(gapAt(0, target));
    double released = now();
    steps(1);
    EXPECT_TRUE(job_->busy);
    until(released + 0.5);
    EXPECT_FALSE(job_->busy);
    EXPECT_EQ(piece(0, 1)->position(), home);
    expectSteps(seenSince(released, released + 0.5),
                {{0, "effect", JobScene::kFlyBackSound}, {0.5, kPanel, "itemAni0 looped"}});
  }
  EXPECT_EQ(job_->laidCount[0], 1);
  EXPECT_FALSE(track(0).segments[1]->visible());
  // The refused piece must still be usable once its gap opens.
  lay(0, 1);
  EXPECT_TRUE(track(0).segments[1]->visible());
}

TEST_F(TrackFindingTest, TheFirstLineDoneItsTrainLeavesAndTheSecondComesInElevenSeconds) {
  for (int i = 0; i < 3; ++i) lay(0, i);
  double laid = lay(0, 3);
  // The count stops at 3 although the fourth piece is laid: the last piece ends the line instead
  // of asking for another run.
  EXPECT_EQ(job_->laidCount[0], 3);
  // The lines change places on one frame: before four seconds the first is shown and the second
  // hidden, and then the reverse.
  until(laid + 4 - kFrame);
  EXPECT_TRUE(track(0).node->visible());
  EXPECT_FALSE(track(1).node->visible());
  until(laid + 4);
  EXPECT_FALSE(track(0).node->visible());
  EXPECT_TRUE(track(1).node->visible());
  until(laid + 11 - kFrame);
  // The second line is visible from four seconds on, but its pieces must stay out of reach until
  // its train has arrived.
  EXPECT_FALSE(track(1).itemAvailable[0]);
  until(laid + 11);
  EXPECT_TRUE(open(1, 0));
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(track(1).itemAvailable[size_t(i)]) << i;
  EXPECT_TRUE(stoppedAt(laid + 11));
  // The second train's entry keeps the spacing of the intro, moved by four seconds: pieces at 1 +
  // 4 = 5, run at 3 + 4 = 7, opening at 7 + 4 = 11.
  expectSteps(seenSince(laid, laid + 11), {
                                              {0, "effect", "sounds/drag-items.mp3"},
                                              {0, kPanel, "itemOut0"},
                                              {0, trainFile(0), "TrainOut"},
                                              {2, "particle", kBurst},
                                              {2, "effect", "track sound"},
                                              {4, kRoot, "Empty"},
                                              {5, kPanel, "itemCome1"},
                                              {5, trainFile(1), "RemoveText"},
                                              {7, "effect", "sounds/train-sound1.mp3"},
                                              {7, kRoot, "TrainMove0"},
                                              {7, trainFile(1), "TrainMove0"},
                                              {11, kPanel, "itemAni1 looped"},
                                          });
}

TEST_F(TrackFindingTest, TheSecondLineDoneItsTrainRunsToTheEndLeavesAndTheThirdComes) {
  layAll(0);
  lay(1, 0);
  lay(1, 1);
  // The third piece is this line's last, yet TrainMove3 is still to come: the train first runs
  // over the finished track for four seconds and leaves after that.
  double laid = lay(1, 2);
  until(laid + 8);
  EXPECT_FALSE(track(1).node->visible());
  EXPECT_TRUE(track(2).node->visible());
  until(laid + 16);
  EXPECT_TRUE(open(2, 0));
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(track(2).itemAvailable[size_t(i)]) << i;
  // The change therefore happens at 8, not 4. The third line's pieces come two seconds later, its
  // train at 12, and the gap opens at 16.
  expectSteps(seenSince(laid, laid + 16), {
                                              {0, "effect", "sounds/drag-items.mp3"},
                                              {0, kRoot, "TrainMove3"},
                                              {0, trainFile(1), "TrainMove3"},
                                              {4, kPanel, "itemOut0"},
                                              {4, trainFile(1), "TrainOut"},
                                              {6, "particle", kBurst},
                                              {6, "effect", "track sound"},
                                              {8, kRoot, "Empty"},
                                              {10, kPanel, "itemCome2"},
                                              {10, trainFile(2), "RemoveText"},
                                              {12, "effect", "sounds/train-sound1.mp3"},
                                              {12, kRoot, "TrainMove0"},
                                              {12, trainFile(2), "TrainMove0"},
                                              {16, kPanel, "itemAni2 looped"},
                                          });
}

TEST_F(TrackFindingTest, TheRootRunsFollowEachLinesCount) {
  for (int t = 0; t < 3; ++t) layAll(t);
  std::vector<std::string> runs;
  for (auto& e : events("anim"))
    if (e.str("file") == kRoot) runs.push_back(e.str("name"));
  const std::vector<std::string> line = {"TrainMove0", "TrainMove1", "TrainMove2", "TrainMove3"};
  // Four runs for each line with "Empty" at each change make 4 + 1 + 4 + 1 + 4 = 14 entries. There
  // is no "Empty" at the end, where the popup comes instead of another line.
  std::vector<std::string> expected = line;
  expected.push_back("Empty");
  expected.insert(expected.end(), line.begin(), line.end());
  expected.push_back("Empty");
  expected.insert(expected.end(), line.begin(), line.end());
  EXPECT_EQ(runs, expected);
}

TEST_F(TrackFindingTest, TheLastLineDoneTheJobEndsWithThePopupOfferingHomeAndReplay) {
  layAll(0);
  layAll(1);
  for (int i = 0; i < 3; ++i) lay(2, i);
  double laid = lay(2, 3);
  // 10/3 seconds is 100 frames and 4/3 is 40. The extra frame makes sure the last steps have
  // happened even if the summed time falls a little short of 10/3.
  until(laid + 10.0 / 3 + kFrame);
  expectSteps(seenSince(laid, laid + 10.0 / 3),
              {
                  {0, "effect", "sounds/drag-items.mp3"},
                  {0, kPanel, "itemOut2"},
                  {0, trainFile(2), "TrainOut"},
                  {4.0 / 3, "particle", kBurst},
                  {4.0 / 3, "effect", "track sound"},
                  {10.0 / 3, "particle", "Complation"},
                  {10.0 / 3, "effect", "sounds/completion-sound-1.mp3"},
                  {10.0 / 3, "effect", "sounds/when-sparkles-drop.mp3"},
                  {10.0 / 3, "levelUpMenu.csb", "ToyRewardGiven"},
              });
  // Both of the job's buttons are shrunk away, leaving the popup's own to be used.
  EXPECT_EQ(job_->homeButton->scale_x(), 0);
  EXPECT_EQ(job_->nextButton->scale_x(), 0);
  // The job must not stay busy at the end, since the popup's buttons are tapped next.
  EXPECT_FALSE(job_->busy);
  eng::Node* popup = nullptr;
  for (auto& child : job_->children())
    if (dynamic_cast<LevelUp*>(child.get())) popup = child.get();
  ASSERT_NE(popup, nullptr);
  // The popup first plays its reward, and its buttons are looked at after that.
  seconds(1.6);
  EXPECT_TRUE(node("home")->visible());
  EXPECT_TRUE(node("replay")->visible());
  // No way on is offered after this job: just home and replay are shown, with the second text in
  // place of the first.
  EXPECT_FALSE(node("next_btn")->visible());
  EXPECT_FALSE(popup->find("Text")->visible());
  EXPECT_TRUE(popup->find("Text1")->visible());
  EXPECT_TRUE(events("error").empty());

  tap(center_of("home"));
  // From the popup the selection is told 6, while the home button during the intro stores 0, so
  // the two ways home leave different positions behind.
  EXPECT_EQ(engine().store().get_int("HandPointerPosition", -1), 6);
  ASSERT_FALSE(events("music").empty());
  EXPECT_EQ(events("music").back().str("path"), "sounds/bg.mp3");
  EXPECT_EQ(events("scene").back().str("class"), "GamePlaySceneSelection");
}

TEST_F(TrackFindingTest, ThePopupsReplayStartsTheJobAfresh) {
  for (int t = 0; t < 3; ++t) layAll(t);
  // The popup appears 3.33 seconds after the last piece, so this wait leaves about two seconds for
  // its buttons to come up.
  seconds(5.5);
  tap(center_of("replay"));
  seconds(1);
  auto scenes = events("scene");
  // One entry for the first start and one for the replay: the job is entered again directly,
  // without the selection in between.
  ASSERT_EQ(scenes.size(), 2u);
  EXPECT_EQ(scenes.back().str("class"), "GamePlaySceneTrackFinding");
}

}  // namespace
