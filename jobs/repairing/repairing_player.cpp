// Plays the repairing job as a child would: drags each tool onto its place on the train,
// each battery cell and light part into its slot, rubs the crack away; then chooses a picture
// of every category on both pages, takes a photo and saves it. The job has no popup: it is
// over once the photo is saved.
#include <string>

#include "engine/sprite.h"
#include "framework/job_player.h"
#include "jobs/repairing/repairing_scene.h"

using framework::add_held;
using framework::centre;
using framework::Gestures;
using framework::Held;
using framework::JobPlayer;
using framework::kRubs;
using framework::Offer;
using framework::offer_items;
using framework::offer_pictures;
using framework::Offers;

namespace {

// Frames a chosen picture needs to land, with a margin.
constexpr int kFlight = 40;

const char* const kTools[GamePlaySceneRepairing::kTools] = {"battery", "paint", "light", "flag"};

class RepairingPlayer : public JobPlayer {
 public:
  void next(eng::Node& layer, Gestures& g,
            const std::function<void(const std::string&)>& shot) override {
    auto& job = static_cast<GamePlaySceneRepairing&>(layer);
    if (job.toolBar.itemDragging[1]) {  // halfway over the crack
      shot("painting");
      eng::Vec2 at = centre(job.toolBar.targets[1]);
      g.scrub(at, kRubs - kRubs / 2);
      g.up(at);
      g.pause(2);
      return;
    }
    if (job.busy || !job.isSceneTouchEnable() || saved_) return;
    if (repair(job, g, shot)) return;
    if (!job.decoAvailable[0]) return;
    if (choice_ < 2 * GamePlaySceneRepairing::categoryCount) {
      choose(job, g, shot);
      return;
    }
    switch (photo_++) {
      case 0:
        shot("decorated");
        g.tap(centre(job.cameraButton));
        g.pause(30 * 4);  // touches come back 3.5 s after the photo
        break;
      default:
        shot("snapshot");
        g.tap(centre(job.saveButton));
        g.pause(30);
        saved_ = true;
    }
  }

  bool finished(eng::Node&) const override { return saved_; }

  Offers offered(eng::Node& layer) const override {
    auto& job = static_cast<GamePlaySceneRepairing&>(layer);
    Offers offers;
    for (int i = 0; i < GamePlaySceneRepairing::kTools; ++i)
      if (job.toolBar.itemAvailable[size_t(i)])
        offers.insert(offers.end(),
                      {{job.toolBar.items[size_t(i)]}, {job.toolBar.targets[size_t(i)]}});
    offer_items(offers, job.battery);
    offer_items(offers, job.light);
    offer_pictures(offers, job.battery.node, {"Box"});
    offer_pictures(offers, job.light.node, {"Housing"});
    if (!job.decoAvailable[0]) return offers;
    if (!job.buttonFrame->visible()) {  // the photo is shown
      offers.insert(offers.end(), {{job.saveButton, Offer::Kind::button},
                                   {job.closeButton, Offer::Kind::button}});
      return offers;
    }
    offers.insert(offers.end(),
                  {{job.buttonFrame, Offer::Kind::panel}, {job.cameraButton, Offer::Kind::button}});
    for (auto* button : job.decoButtons) offers.push_back({button, Offer::Kind::button});
    if (job.gridOpen) {
      offers.insert(offers.end(), {{job.grid, Offer::Kind::panel},
                                   {job.nextPage, Offer::Kind::button},
                                   {job.previousPage, Offer::Kind::button}});
      for (auto& category : job.thumbnails)
        for (auto* picture : category[size_t(job.page)]) offers.push_back({picture});
    }
    return offers;
  }
  std::vector<Held> held(eng::Node& layer) const override {
    auto& job = static_cast<GamePlaySceneRepairing&>(layer);
    std::vector<Held> held;
    add_held(held, job.toolBar);
    add_held(held, job.battery);
    add_held(held, job.light);
    return held;
  }

 private:
  // One step of the repairs; false once they are all done.
  static bool repair(GamePlaySceneRepairing& job, Gestures& g,
                     const std::function<void(const std::string&)>& shot) {
    for (int i = 0; i < GamePlaySceneRepairing::kTools; ++i) {
      if (!job.toolBar.itemAvailable[i]) continue;
      shot(std::to_string(i + 1) + "-" + kTools[i]);
      eng::Vec2 from = centre(job.toolBar.items[i]), to = centre(job.toolBar.targets[i]);
      g.down(from);
      g.move_to(from, to, 15);
      if (i == 1) {
        g.scrub(to, kRubs / 2);
        return true;
      }
      g.up(to);
      g.pause(2);
      return true;
    }
    for (auto* tray : {&job.battery, &job.light})
      for (int k = 0; k < tray->size(); ++k) {
        if (!tray->itemAvailable[k]) continue;
        if (k == 0) shot(tray == &job.battery ? "battery-panel" : "light-panel");
        g.drag(centre(tray->items[k]), centre(tray->targets[k]), 15);
        g.pause(2);
        return true;
      }
    return false;
  }

  // Category choice_ / 2: on its first visit a picture of the page shown, on its second one
  // of the other page, reached by the next and the previous page button in turn. The grid is
  // opened first; the picture is tapped once it shows.
  void choose(GamePlaySceneRepairing& job, Gestures& g,
              const std::function<void(const std::string&)>& shot) {
    int k = choice_ / 2;
    if (!job.gridOpen) {
      g.tap(centre(job.decoButtons[k]));
      g.pause(5);
      if (choice_ % 2 == 1) {
        g.tap(centre(k % 2 == 0 ? job.nextPage : job.previousPage));
        g.pause(5);
      }
      return;
    }
    if (choice_ == 0) shot("choosing");
    ++choice_;
    g.tap(centre(job.thumbnails[k][job.page][(k + choice_) % GamePlaySceneRepairing::perPage]));
    g.pause(kFlight);
  }

  int choice_ = 0;
  int photo_ = 0;
  bool saved_ = false;
};

}  // namespace

std::unique_ptr<JobPlayer> GamePlaySceneRepairing::createPlayer() {
  return std::make_unique<RepairingPlayer>();
}
