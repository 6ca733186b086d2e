// The gear panel: six gears, all offered at once, each onto its own place; the panel closes
// once all six are in.
#include <algorithm>

#include "engine/action.h"
#include "engine/particles.h"
#include "engine/timeline.h"
#include "framework/timeline_steps.h"
#include "jobs/traininner/traininner_scene.h"

using steps::loop;
using steps::once;

void GamePlaySceneTrainInner::openGears() {
  using namespace eng::act;
  auto offerGears = [this] {
    busy = false;
    loop(gearPanel.timeline, "itemAni");
    std::fill(gearPanel.itemAvailable.begin(), gearPanel.itemAvailable.end(), true);
  };
  gearPanel.node->run(fade_in(2));
  run(seq(wait(2.5), call(offerGears)));
}

bool GamePlaySceneTrainInner::pickUpGear(eng::Vec2 p) {
  int k = gearPanel.pickUp(p);
  if (k < 0) return false;
  playEffect("sounds/selection.mp3");
  gearPanel.timeline->stop();
  once(gearPanel.timeline, "itemEmpty");
  gearPanel.targets[k]->set_visible(true);
  return true;
}

// A landing leaves touches open: another gear may be picked up during the reaction, and each
// landing makes its own check of all six; the latch lets only the first one close the panel.
void GamePlaySceneTrainInner::landGear(int k) {
  using namespace eng::act;
  gearPanel.items[k]->set_visible(false);
  gearStar->set_position(shadowPosition[k]);
  gearStar->restart();
  gearPanel.targets[k]->set_opacity(255);
  gearPlaced[k] = true;
  playEffect("sounds/gear-on.mp3");
  auto check = [this] {
    bool allSix = std::all_of(gearPlaced.begin(), gearPlaced.end(), [](bool b) { return b; });
    // Once the panel is closing (every gear in, the latch cleared), the later landings' checks
    // leave its "GearMove" to play its whole length.
    auto& offered = gearPanel.itemAvailable;
    if (!allSix && std::none_of(offered.begin(), offered.end(), [](bool b) { return b; })) return;
    if (!allSix) {
      busy = false;
      loop(gearPanel.timeline, "itemAni");
      return;
    }
    gearPlaced[0] = false;
    once(rootTimeline(), "GearMove");
    once(gearPanel.timeline, "GearMove");
    run(closeGears());
  };
  run(steps::timed({
      {1, call([this] {
         endBurst->restart();
         playPuttingSound();
       })},
      {2, call(check)},
  }));
}

eng::ActionPtr GamePlaySceneTrainInner::closeGears() {
  using namespace eng::act;
  return steps::timed({
      {3, call([this] { gearPanel.node->run(fade_out(2)); })},
      {1, call([this] { offerButton(3); })},
  });
}
