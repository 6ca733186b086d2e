#pragma once
// The track-finding job: three trains come one after the other, each stopped in front of a
// line with gaps. The tray offers the line's loose pieces; the child finds the one that fits
// the open gap and drags it there, and the train runs on to the next gap. When a line is
// whole its train leaves and the next one comes; after the third, the level-up popup.
#include <array>
#include <memory>
#include <vector>

#include "engine/action.h"
#include "framework/drag_items.h"
#include "framework/job_scene.h"

namespace eng {
class Timeline;
}

class GamePlaySceneTrackFinding : public JobScene {
 public:
  static constexpr int kTracks = 3;
  // Pieces (and gaps) of each line.
  static constexpr std::array<int, kTracks> kPieces = {4, 3, 4};

  GamePlaySceneTrackFinding();
  // The label of its scene, by which the autoplay finds its player.
  static constexpr const char* kLabel = "GamePlaySceneTrackFinding";
  static std::unique_ptr<eng::Scene> createScene();
  // Its built-in player (trackfinding_player.cpp).
  static std::unique_ptr<framework::JobPlayer> createPlayer();
  static std::unique_ptr<GamePlaySceneTrackFinding> create(eng::PhysicsWorld* world);

  // One line: its loose pieces on the tray, each with its own gap as target (which are
  // offered, which one is held, where each flies home to), the pieces laid in the gaps and
  // the train timeline.
  struct Track : framework::DragItems {
    eng::Node* node = nullptr;
    eng::Timeline* train = nullptr;
    std::vector<eng::Node*> segments;
  };

  eng::Node* backPanel = nullptr;
  eng::Node* piecePanel = nullptr;
  eng::Timeline* backTimeline = nullptr;
  eng::Timeline* panelTimeline = nullptr;
  std::array<Track, kTracks> tracks;
  // Pieces laid on each line except its last: also the number of its open gap.
  std::array<int, kTracks> laidCount{};

 protected:
  void setUpJob() override;
  void opening() override;
  bool jobTouchBegan(eng::Vec2 p) override;
  void jobTouchMoved(eng::Vec2 p) override;
  void jobTouchEnded(eng::Vec2 p) override;
  void openLevelUp() override;

 private:
  eng::Timeline* rootTimeline() const { return mainTimeline(); }
  void openGap(int t, int k);
  void openPieces(int t);
  void lay(int t, int i);
  // From a laid piece to the open gap k, and from a line's last piece to the next train.
  void runStretch(int t, int k);
  void finishFirstTrack();
  void finishSecondTrack();
  void finishLastTrack();
  // A new train comes up to its first gap and the tray brings its pieces.
  eng::ActionPtr nextTrainComes(int t, double waitFirst);
  void playTrackSound();
};
