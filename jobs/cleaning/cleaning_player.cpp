// Plays the cleaning job as a child would: taps the offered tool, rubs the patches and the
// spider, drags each piece onto its place, brings the nozzle to the fuel cap.
#include "engine/scene.h"
#include "engine/sprite.h"
#include "framework/job_player.h"
#include "jobs/cleaning/cleaning_scene.h"

using framework::add_held;
using framework::centre;
using framework::Gestures;
using framework::Held;
using framework::JobPlayer;
using framework::kRubs;
using framework::offer_items;
using framework::offer_pictures;
using framework::Offers;

namespace {

// Indexed like toolBar, and a shot's name adds one to the index, so tool 2 gives "3-duster".
const char* const kStages[6] = {"dustbin", "brush", "duster", "board", "track", "petrol"};

// Keeps no state of its own: each call reads the scene's flags afresh, so whatever one gesture
// leaves undone is picked up by a later call.
class CleaningPlayer : public JobPlayer {
 public:
  void next(eng::Node& layer, Gestures& g,
            const std::function<void(const std::string&)>& shot) override {
    auto& job = static_cast<GamePlaySceneCleaning&>(layer);
    // A finished rubbing or petrol stage sets busy before its timed steps, so no gesture is made
    // into those animations.
    if (job.busy) return;
    // Tools come before panel pieces, and returning after the first one found keeps a call to one
    // tool or one piece.
    for (int i = 0; i < 6; ++i) {
      if (!job.toolBar.itemAvailable[i]) continue;
      shot(std::to_string(i + 1) + "-" + kStages[i]);
      use_tool(job, i, g);
      return;
    }
    for (auto* panel : {&job.dustbin, &job.board, &job.track}) {
      for (size_t k = 0; k < panel->items.size(); ++k) {
        if (!panel->itemAvailable[k]) continue;
        eng::Vec2 from = centre(panel->items[k]);
        // A piece without a target, like the first track piece, is tapped; the others are dragged
        // to the centre of theirs.
        if (!panel->targets[k]) {
          g.tap(from);
        } else {
          g.drag(from, centre(panel->targets[k]), 20);
        }
        g.pause(2);
        return;
      }
    }
  }

  bool finished(eng::Node& layer) const override {
    auto& job = static_cast<GamePlaySceneCleaning&>(layer);
    return job.homeButton->scale_x() == 0;  // the completion hides the buttons
  }

  Offers offered(eng::Node& layer) const override {
    auto& job = static_cast<GamePlaySceneCleaning&>(layer);
    Offers offers;
    for (int i = 0; i < 6; ++i)
      if (job.toolBar.itemAvailable[size_t(i)]) offers.push_back({job.toolBar.items[size_t(i)]});
    // Patches, spider and fuel cap are listed only while the tool that works on them is available.
    if (job.toolBar.itemAvailable[1])
      for (auto* patch : job.dirt) offers.push_back({patch});
    if (job.toolBar.itemAvailable[2]) offers.push_back({job.spider});
    if (job.toolBar.itemAvailable[5]) offers.push_back({job.fuelCap});
    for (auto* panel : {&job.dustbin, &job.board, &job.track}) offer_items(offers, *panel);
    offer_pictures(offers, job.dustbin.node, {"BinFloor"});
    offer_pictures(offers, job.board.node, {"BoardFrame", "BoardBench"});
    offer_pictures(offers, job.track.node, {"TrackBed"});
    return offers;
  }
  std::vector<Held> held(eng::Node& layer) const override {
    auto& job = static_cast<GamePlaySceneCleaning&>(layer);
    std::vector<Held> held;
    add_held(held, job.toolBar);
    for (auto* panel : {&job.dustbin, &job.board, &job.track}) add_held(held, *panel);
    return held;
  }

 private:
  // Tools 1, 2 and 5 do their work in jobTouchMoved and so need a drag; 0, 3 and 4 open their
  // panel on the touch itself, so the default tap is enough.
  static void use_tool(GamePlaySceneCleaning& job, int i, Gestures& g) {
    eng::Vec2 at = centre(job.toolBar.items[i]);
    switch (i) {
      case 1:  // the brush, over each patch in turn until it is gone
        g.down(at);
        // The point in `at` follows the pointer, so each move starts where the last rub ended and
        // the brush stays held throughout. Patches already at opacity 0 are passed over, so a
        // second visit goes straight to those left.
        for (auto* patch : job.dirt) {
          if (patch->opacity() == 0) continue;
          g.move_to(at, centre(patch), 10);
          g.scrub(centre(patch), kRubs);
          at = centre(patch);
        }
        g.up(at);
        break;
      case 2:  // the duster, over the spider
        g.down(at);
        g.move_to(at, centre(job.spider), 10);
        g.scrub(centre(job.spider), kRubs);
        g.up(centre(job.spider));
        break;
      case 5:  // the nozzle to the fuel cap
        g.drag(at, centre(job.fuelCap), 20);
        break;
      default:
        g.tap(at);
    }
    g.pause(2);
  }
};

}  // namespace

std::unique_ptr<JobPlayer> GamePlaySceneCleaning::createPlayer() {
  return std::make_unique<CleaningPlayer>();
}
