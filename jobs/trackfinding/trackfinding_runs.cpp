// The trains' runs: the intro with the first train, the stretch after every laid piece, the
// change of train when a line is whole, and the end of the job. Each sequence's first steps
// happen at once, in the touch that laid the piece.
#include <string>

#include "engine/particles.h"
#include "engine/timeline.h"
#include "framework/names.h"
#include "framework/timeline_steps.h"
#include "jobs/trackfinding/trackfinding_scene.h"

using framework::numbered;
using steps::loop;
using steps::once;

// The wait of 1 second is passed on to nextTrainComes, which holds back the first train's tray by
// that much.
void GamePlaySceneTrackFinding::opening() {
  run(nextTrainComes(0, 1));
}

// The sign goes, the tray brings the pieces, the train runs up to its first gap, and the
// pieces are offered.
eng::ActionPtr GamePlaySceneTrackFinding::nextTrainComes(int t, double waitFirst) {
  using namespace eng::act;
  // The timelines are fetched into locals because the steps run long after this function has
  // returned. The lambdas copy the pointers; capturing the locals by reference would leave them
  // dangling.
  eng::Timeline* root = rootTimeline();
  eng::Timeline* panel = panelTimeline;
  eng::Timeline* train = tracks[size_t(t)].train;
  // Tray animations are numbered by line, train moves by gap. For t = 1 the tray plays
  // "itemCome1", but the train still plays "TrainMove0", the run up to the first gap.
  std::string come = numbered("itemCome", t);
  return steps::timed({
      {waitFirst, call([=] {
         once(panel, come);
         once(train, "RemoveText");
       })},
      {2, call([=, this] {
         playEffect("sounds/train-sound1.mp3");
         once(root, "TrainMove0");
         once(train, "TrainMove0");
       })},
      {4, call([=, this] { openPieces(t); })},
  });
}

// Here k is the gap the train runs to, so it must be a valid index into the line's targets. For
// example, runStretch(1, 2) plays "TrainMove2" on both the root and the train, then loops
// "itemAni1" on the tray and opens gap 2.
void GamePlaySceneTrackFinding::runStretch(int t, int k) {
  using namespace eng::act;
  eng::Timeline* root = rootTimeline();
  eng::Timeline* panel = panelTimeline;
  eng::Timeline* train = tracks[size_t(t)].train;
  std::string move = numbered("TrainMove", k), waiting = numbered("itemAni", t);
  auto runOn = call([=, this] {
    playEffect("sounds/train-sound1.mp3");
    once(root, move);
    once(train, move);
  });
  // Runs once the train has had its 4 seconds. Touches open in the same step as the gap, so no
  // piece can be offered to a gap that is still closed.
  auto offerNext = call([=, this] {
    stopAllEffect();
    loop(panel, waiting);
    busy = false;
    openGap(t, k);
  });
  if (t == 0) {
    endBurst->restart();
    playTrackSound();
    run(seq(wait(2), std::move(runOn), wait(4), std::move(offerNext)));
  } else if (t == 1) {
    playTrackSound();
    endBurst->restart();
    run(seq(wait(2), std::move(runOn), wait(4), std::move(offerNext)));
  } else {
    playTrackSound();
    run(steps::timed({
        {1, call([this] { endBurst->restart(); })},
        {2, std::move(runOn)},
        {4, std::move(offerNext)},
    }));
  }
}

// The tray and the train leave at once, the burst follows after 2 seconds and the lines change
// places after 4. nextTrainComes is the tail of the same sequence, so the second train cannot
// start before its line is visible.
void GamePlaySceneTrackFinding::finishFirstTrack() {
  using namespace eng::act;
  eng::Timeline* root = rootTimeline();
  eng::Node* first = tracks[0].node;
  eng::Node* second = tracks[1].node;
  once(panelTimeline, "itemOut0");
  once(tracks[0].train, "TrainOut");
  run(steps::timed(
      {
          {2, call([this] {
             endBurst->restart();
             playTrackSound();
           })},
          {2, call([=] {
             first->set_visible(false);
             second->set_visible(true);
             once(root, "Empty");
           })},
      },
      nextTrainComes(1, 1)));
}

// This line has three pieces, so its gaps are 0 to 2 and "TrainMove3" leads to no gap. It is
// therefore played here and not by runStretch, and the train and tray get 4 seconds before they go
// out.
void GamePlaySceneTrackFinding::finishSecondTrack() {
  using namespace eng::act;
  eng::Timeline* root = rootTimeline();
  eng::Timeline* panel = panelTimeline;
  eng::Timeline* train = tracks[1].train;
  eng::Node* second = tracks[1].node;
  eng::Node* third = tracks[2].node;
  once(root, "TrainMove3");
  once(train, "TrainMove3");
  run(steps::timed(
      {
          {4, call([=] {
             once(panel, "itemOut0");
             once(train, "TrainOut");
           })},
          {2, call([this] {
             endBurst->restart();
             playTrackSound();
           })},
          {2, call([=] {
             second->set_visible(false);
             third->set_visible(true);
             once(root, "Empty");
           })},
      },
      nextTrainComes(2, 2)));
}

void GamePlaySceneTrackFinding::finishLastTrack() {
  using namespace eng::act;
  once(panelTimeline, "itemOut2");
  once(tracks[2].train, "TrainOut");
  run(steps::timed({
      {1.3333, call([this] {
         endBurst->restart();
         playTrackSound();
       })},
      {2, call([this] { runCompletion(); })},
  }));
}
