/*
 * Binds the job's scene nodes to three lines of pieces, gaps and track segments, and opens them
 * for play. setUpJob runs first and fills the tracks, but offers nothing. When a train has reached
 * its first gap, openPieces records where the pieces lie, marks them available and lets touches in
 * by clearing busy. From then on openGap reveals one gap at a time, and laidCount holds the number
 * of the open one.
 */
#include "jobs/trackfinding/trackfinding_scene.h"

#include <string>

#include "engine/timeline.h"
#include "framework/create.h"
#include "framework/names.h"
#include "framework/navigation.h"
#include "framework/timeline_steps.h"

using framework::numbered;
using steps::loop;
using steps::once;
using steps::paused;

namespace {

// The track-finding job's values of the skeleton: the last job, with no way on but home.
JobValues trackFindingValues() {
  return {
      .number = 6,
      .sceneFile = "TrackFinding.csb",
      .startSound = "sounds/trackfindingstart.mp3",
      .nextAt = {210, 550},
      .homeAt = {40, 550},
      .soundAt = {120, 550},
      .nextHidden = true,
      .nextJob = {},     // the last job
      .homePointer = 0,  // the selection wraps round to the first job
      .homeScene = framework::selection_scene(),
      .mainTimelines = 2,  // the second is never played
      .buttonsEndTouch = false,
  };
}

}  // namespace

GamePlaySceneTrackFinding::GamePlaySceneTrackFinding() : JobScene(trackFindingValues()) {}

std::unique_ptr<eng::Scene> GamePlaySceneTrackFinding::createScene() {
  return framework::job_scene<GamePlaySceneTrackFinding>(kLabel);
}

std::unique_ptr<GamePlaySceneTrackFinding> GamePlaySceneTrackFinding::create(
    eng::PhysicsWorld* world) {
  return framework::create<GamePlaySceneTrackFinding>(world);
}

// The order matters: the panel and track nodes must be found before their timelines are made and
// their children looked up. Piece i, its gap and its segment are added in the same pass, so one
// index serves all three.
void GamePlaySceneTrackFinding::setUpJob() {
  laidCount = {0, 0, 0};
  backPanel = rootNode->lookup("BackBg");
  backTimeline = paused(backPanel, "TrackFindingBack.csb");
  loop(backTimeline, "BackAni");
  piecePanel = rootNode->lookup("ButtonBg");
  panelTimeline = paused(piecePanel, "TrackFindingButton.csb");
  for (int t = 0; t < kTracks; ++t) {
    Track& track = tracks[size_t(t)];
    track.node = rootNode->lookup(numbered("Track", t));
    track.train = paused(track.node, numbered("TrackFindingTrain", t + 1) + ".csb");
    eng::Node* bed = track.node->lookup("bg");
    for (int i = 0; i < kPieces[size_t(t)]; ++i) {
      eng::Node* piece = piecePanel->lookup(numbered(numbered("Track", t + 1) + "item", i));
      track.add(piece, track.node->lookup(numbered("dummy", i)));
      track.segments.push_back(bed->lookup(numbered("Track", i)));
    }
    // Makes the index valid before the first pick-up, as every line has at least one piece.
    track.selectedItem = 0;
  }
}

void GamePlaySceneTrackFinding::openLevelUp() {
  framework::open_popup(*this, framework::PopupButtons::NoNext);
}

// A gap at scale 0 counts as closed, and the autoplay tests just that. The index is not checked,
// so k must be below the line's number of pieces.
void GamePlaySceneTrackFinding::openGap(int t, int k) {
  tracks[size_t(t)].targets[size_t(k)]->set_scale(0.75f);
}

// The homes are read here and not in setUpJob, because the tray has only now brought the pieces to
// their places. All pieces of the line become available together, while gap 0 alone opens.
void GamePlaySceneTrackFinding::openPieces(int t) {
  stopAllEffect();
  loop(panelTimeline, numbered("itemAni", t));
  busy = false;
  Track& track = tracks[size_t(t)];
  for (int i = 0; i < track.size(); ++i) {
    track.itemHome[size_t(i)] = track.items[size_t(i)]->position();
    track.itemAvailable[size_t(i)] = true;
  }
  openGap(t, 0);
}

void GamePlaySceneTrackFinding::playTrackSound() {
  playEffect(framework::random_sound("sounds/TrackFinding/", 5));
}
