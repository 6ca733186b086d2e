// Plays the train-interior job as a child would: drags the shower onto the mud and rubs it
// away with the sponge, opens each panel from its station button, puts the gears, the column
// and the wheel in place, paints the wheel, joins the wires in turn and tries a wrong key
// before the right one.
#include <set>
#include <string>

#include "engine/scene.h"
#include "framework/job_player.h"
#include "framework/navigation.h"
#include "jobs/traininner/traininner_scene.h"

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
using framework::seen;

namespace {

// The colour the wheel is painted (green).
constexpr int kColour = 3;

class TrainInnerPlayer : public JobPlayer {
 public:
  void next(eng::Node& layer, Gestures& g,
            const std::function<void(const std::string&)>& shot) override {
    auto& job = static_cast<GamePlaySceneTrainInner&>(layer);
    if (!job.busy && act(job, g, shot)) g.pause(2);
  }

  bool finished(eng::Node& layer) const override { return framework::shows_popup(layer); }

  Offers offered(eng::Node& layer) const override {
    auto& job = static_cast<GamePlaySceneTrainInner&>(layer);
    Offers offers;
    // After the shower the station buttons stand ready whenever no panel lies over them; the
    // shower and the sponge are dragged, the others tapped.
    bool panelOpen = false;
    for (auto* panel : {&job.gearPanel, &job.steeringPanel, &job.wirePanel, &job.keyPanel})
      panelOpen = panelOpen || seen(panel->node);
    for (int i = 0; i < GamePlaySceneTrainInner::kButtons; ++i)
      if (job.buttonBar.itemAvailable[size_t(i)] || (!job.buttonBar.itemAvailable[0] && !panelOpen))
        offers.push_back(
            {job.buttonBar.items[size_t(i)], i >= 2 ? Offer::Kind::button : Offer::Kind::item});
    if (job.buttonBar.itemAvailable[0] || job.buttonBar.itemAvailable[1])
      offers.push_back({job.dust});
    for (auto* panel : {&job.gearPanel, &job.steeringPanel, &job.wirePanel})
      offer_items(offers, *panel);
    if (job.tickReady) {
      for (auto* cell : job.colourCells) offers.push_back({cell, Offer::Kind::button});
      offers.push_back({job.tickButton, Offer::Kind::button});
    }
    offer_items(offers, job.keyPanel);
    offer_pictures(offers, job.gearPanel.node, {"GearBoard", "GearTray"});
    offer_pictures(offers, job.steeringPanel.node, {"DashClose"});
    // A tray is there while its item is.
    for (int k = 0; k < job.steeringPanel.size(); ++k)
      if (job.steeringPanel.itemAvailable[size_t(k)])
        offer_pictures(offers, job.steeringPanel.node, {k == 0 ? "Tray0" : "Tray1"});
    offer_pictures(offers, job.wirePanel.node, {"WireBoard"});
    offer_pictures(offers, job.keyPanel.node, {"KeyDash"});
    if (job.keyPanel.itemAvailable[2]) offers.push_back({job.keyhole});
    return offers;
  }
  std::vector<Held> held(eng::Node& layer) const override {
    auto& job = static_cast<GamePlaySceneTrainInner&>(layer);
    std::vector<Held> held;
    add_held(held, job.buttonBar);
    for (auto* panel : {&job.gearPanel, &job.steeringPanel, &job.wirePanel, &job.keyPanel})
      add_held(held, *panel);
    return held;
  }

 private:
  bool act(GamePlaySceneTrainInner& job, Gestures& g,
           const std::function<void(const std::string&)>& shot) {
    if (job.buttonBar.itemAvailable[0]) {
      shot("1-shower");
      g.drag(centre(job.buttonBar.items[0]), centre(job.dust), 20);
      return true;
    }
    if (job.buttonBar.itemAvailable[1]) {
      shot("2-sponge");
      eng::Vec2 mud = centre(job.dust);
      g.down(centre(job.buttonBar.items[1]));
      g.move_to(centre(job.buttonBar.items[1]), mud, 10);
      g.scrub(mud, kRubs);
      g.up(mud);
      return true;
    }
    if (int i = offeredPanelButton(job); i >= 0) {
      g.tap(centre(job.buttonBar.items[i]));
      return true;
    }
    if (placeOne(job.gearPanel, g, shot, "3-gears") ||
        placeOne(job.steeringPanel, g, shot, "4-steering"))
      return true;
    if (job.tickReady) {
      paintAndTick(job, g, shot);
      return true;
    }
    return placeOne(job.wirePanel, g, shot, "5-wires") || turnKey(job, g, shot);
  }

  static int offeredPanelButton(GamePlaySceneTrainInner& job) {
    for (int i = 2; i < GamePlaySceneTrainInner::kButtons; ++i)
      if (job.buttonBar.itemAvailable[i]) return i;
    return -1;
  }

  // Drags the first offered item of a panel onto its target; the first one of a panel is
  // photographed.
  bool placeOne(GamePlaySceneTrainInner::Panel& panel, Gestures& g,
                const std::function<void(const std::string&)>& shot, const std::string& stage) {
    for (int k = 0; k < panel.size(); ++k) {
      if (!panel.itemAvailable[k] || !panel.targets[k]) continue;
      if (shotStages_.insert(stage).second) shot(stage);
      g.drag(centre(panel.items[k]), centre(panel.targets[k]), 20);
      return true;
    }
    return false;
  }

  void paintAndTick(GamePlaySceneTrainInner& job, Gestures& g,
                    const std::function<void(const std::string&)>& shot) {
    if (!painted_) {
      shot("4-colours");
      g.tap(centre(job.colourCells[kColour]));
      painted_ = true;
      return;
    }
    g.tap(centre(job.tickButton));
  }

  // A wrong key first: it flies back, then the one that fits.
  bool turnKey(GamePlaySceneTrainInner& job, Gestures& g,
               const std::function<void(const std::string&)>& shot) {
    auto& keys = job.keyPanel;
    if (!keys.itemAvailable[2]) return false;
    int key = triedWrongKey_ ? 2 : 0;
    if (!triedWrongKey_) shot("6-key");
    triedWrongKey_ = true;
    g.drag(centre(keys.items[key]), centre(job.keyhole), 20);
    return true;
  }

  std::set<std::string> shotStages_;
  bool painted_ = false;
  bool triedWrongKey_ = false;
};

}  // namespace

std::unique_ptr<JobPlayer> GamePlaySceneTrainInner::createPlayer() {
  return std::make_unique<TrainInnerPlayer>();
}
