// Plays the track-finding job as a child would: once a gap is open, drags the piece that fits
// it from the tray, after trying one that does not fit on the first line.
#include "engine/scene.h"
#include "framework/job_player.h"
#include "framework/navigation.h"
#include "jobs/trackfinding/trackfinding_scene.h"

using framework::add_held;
using framework::centre;
using framework::Gestures;
using framework::Held;
using framework::JobPlayer;
using framework::offer_items;
using framework::Offers;

namespace {

class TrackFindingPlayer : public JobPlayer {
 public:
  void next(eng::Node& layer, Gestures& g,
            const std::function<void(const std::string&)>& shot) override {
    auto& job = static_cast<GamePlaySceneTrackFinding&>(layer);
    if (job.busy) return;
    for (int t = 0; t < GamePlaySceneTrackFinding::kTracks; ++t) {
      auto& track = job.tracks[size_t(t)];
      int k = job.laidCount[size_t(t)];
      eng::Node* gap = track.targets[size_t(k)];
      if (!track.itemAvailable[size_t(k)] || gap->scale_x() == 0) continue;
      if (k == 0 && shotTracks_ <= t) {
        shotTracks_ = t + 1;
        shot("track-" + std::to_string(t + 1));
      }
      int piece = k;
      if (!triedWrong_) {
        // A piece of another shape, let go over the open gap, flies back.
        piece = (k + 1) % track.size();
        triedWrong_ = true;
      }
      g.drag(centre(track.items[size_t(piece)]), centre(gap), 20);
      g.pause(piece == k ? 2 : 20);
      return;
    }
  }

  bool finished(eng::Node& job) const override { return framework::shows_popup(job); }

  Offers offered(eng::Node& layer) const override {
    auto& job = static_cast<GamePlaySceneTrackFinding&>(layer);
    Offers offers;
    for (auto& track : job.tracks) offer_items(offers, track);
    return offers;
  }
  std::vector<Held> held(eng::Node& layer) const override {
    std::vector<Held> held;
    for (auto& track : static_cast<GamePlaySceneTrackFinding&>(layer).tracks) add_held(held, track);
    return held;
  }

 private:
  int shotTracks_ = 0;  // lines photographed so far
  bool triedWrong_ = false;
};

}  // namespace

std::unique_ptr<JobPlayer> GamePlaySceneTrackFinding::createPlayer() {
  return std::make_unique<TrackFindingPlayer>();
}
