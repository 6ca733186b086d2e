// Picking a loose piece up from the tray, holding it, laying it in its gap when the finger
// reaches that gap while it is open, and letting it fly home otherwise.
#include "engine/timeline.h"
#include "framework/names.h"
#include "framework/timeline_steps.h"
#include "jobs/trackfinding/trackfinding_scene.h"

using framework::numbered;
using steps::loop;
using steps::once;

bool GamePlaySceneTrackFinding::jobTouchBegan(eng::Vec2 p) {
  // At most one line's pieces are offered at a time.
  for (int t = 0; t < kTracks; ++t) {
    if (tracks[size_t(t)].pickUp(p) < 0) continue;
    panelTimeline->stop();
    once(panelTimeline, numbered("itemEmpty", t));
    break;
  }
  return true;
}

void GamePlaySceneTrackFinding::jobTouchMoved(eng::Vec2 p) {
  // A closed gap has no area, so only the open one takes its piece.
  for (int t = 0; t < kTracks; ++t) {
    int i = tracks[size_t(t)].hold(p, framework::Landing::FingerInTarget);
    if (i >= 0) lay(t, i);
  }
}

void GamePlaySceneTrackFinding::jobTouchEnded(eng::Vec2) {
  for (int t = 0; t < kTracks; ++t) {
    Track& track = tracks[size_t(t)];
    int i = track.letGo();
    if (i < 0) continue;
    eng::Timeline* panel = panelTimeline;
    snapBack(track, i, [panel, t] { loop(panel, numbered("itemAni", t)); });
  }
}

void GamePlaySceneTrackFinding::lay(int t, int i) {
  Track& track = tracks[size_t(t)];
  track.items[size_t(i)]->set_visible(false);
  track.segments[size_t(i)]->set_visible(true);
  playEffect("sounds/drag-items.mp3");
  track.targets[size_t(i)]->set_scale(0);
  if (laidCount[size_t(t)] < kPieces[size_t(t)] - 1) {
    runStretch(t, ++laidCount[size_t(t)]);
    return;
  }
  if (t == 0) finishFirstTrack();
  if (t == 1) finishSecondTrack();
  if (t == 2) finishLastTrack();
}
