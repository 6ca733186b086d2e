// Plays the bag-loading job as a child would: taps the train button once it pulses, then
// drags each bag whose place in the train is open from the cart onto that place.
#include <string>

#include "engine/scene.h"
#include "framework/job_player.h"
#include "framework/navigation.h"
#include "jobs/bagloading/bagloading_scene.h"

using framework::add_held;
using framework::centre;
using framework::Gestures;
using framework::Held;
using framework::JobPlayer;
using framework::Offer;
using framework::offer_items;
using framework::Offers;

namespace {

const char* const kTravellers[GamePlaySceneBagloading::kTravellers] = {"boy", "girl", "driver"};

// Decides each gesture from the scene's public state; shown_ only keeps the pictures from
// repeating. One call of next makes at most one tap or drag, so the state is read afresh before
// the following one.
class BagloadingPlayer : public JobPlayer {
 public:
  void next(eng::Node& layer, Gestures& g,
            const std::function<void(const std::string&)>& shot) override {
    // The cast is unchecked: the layer handed in must be the bag-loading scene.
    auto& job = static_cast<GamePlaySceneBagloading&>(layer);
    if (job.busy) return;
    if (job.trainButtonReady) {
      g.tap(centre(job.trainButton));
      g.pause(2);
      return;
    }
    auto& bags = job.bags;
    for (int k = 0; k < bags.size(); ++k) {
      // setTargets closes a place by scaling it to 0. After openBags(0) bags 0 to 4 are all
      // available, but only 0, 1 and 2 have an open place, so 3 and 4 are passed over.
      if (!bags.itemAvailable[k] || bags.targets[k]->scale_x() == 0) continue;
      int traveller = k / 5;
      // shown_ is one past the last traveller photographed, so each gets one picture, at the first
      // open bag: bag 5 gives traveller 1 and the name "2-girl".
      if (traveller >= shown_) {
        shown_ = traveller + 1;
        shot(std::to_string(shown_) + "-" + kTravellers[traveller]);
      }
      g.drag(centre(bags.items[k]), centre(bags.targets[k]), 15);
      g.pause(2);
      return;
    }
  }

  bool finished(eng::Node& job) const override { return framework::shows_popup(job); }

  Offers offered(eng::Node& layer) const override {
    auto& job = static_cast<GamePlaySceneBagloading&>(layer);
    Offers offers;
    if (job.trainButtonReady) offers.push_back({job.trainButton, Offer::Kind::button});
    offer_items(offers, job.bags);
    return offers;
  }
  std::vector<Held> held(eng::Node& layer) const override {
    std::vector<Held> held;
    add_held(held, static_cast<GamePlaySceneBagloading&>(layer).bags);
    return held;
  }

 private:
  int shown_ = 0;  // travellers photographed so far
};

}  // namespace

std::unique_ptr<JobPlayer> GamePlaySceneBagloading::createPlayer() {
  return std::make_unique<BagloadingPlayer>();
}
