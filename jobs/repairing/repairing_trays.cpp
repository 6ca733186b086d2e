// The battery and light panels: parts offered one at a time, each dragged into its own slot.
// A battery cell lands as soon as its box meets its slot's; a light part only with the finger
// inside its slot. Each tray change brings the next parts.
#include "engine/action.h"
#include "engine/particles.h"
#include "engine/timeline.h"
#include "framework/names.h"
#include "framework/timeline_steps.h"
#include "jobs/repairing/repairing_scene.h"

using framework::numbered;
using steps::loop;
using steps::once;

namespace {

// Two trays of three: parts 0 to 2, then 3 to 5. landBattery() relies on this split.
constexpr int kBatteryParts = 6;
// Part 0 has the first tray to itself; parts 1 and 2 share the second.
constexpr int kLightParts = 3;
// The light parts fly back to these, wherever the trays leave them.
constexpr eng::Vec2 kLightHome[kLightParts] = {
    {464.4f, 323.56f}, {337.25f, 78.51f}, {279.36f, 84.96f}};

}  // namespace

// Finds both panels and pairs each part with the slot of the same number. It must run before any
// touch reaches the parts, since the other methods use these nodes and timelines without testing
// them.
void GamePlaySceneRepairing::setUpTrays() {
  battery.node = rootNode->lookup("BattryRepairBg");
  battery.timeline = eng::Timeline::attach(*battery.node, "RepairingBattry.csb");
  battery.timeline->hold(0);
  for (int i = 0; i < kBatteryParts; ++i)
    battery.add(battery.node->lookup(numbered("item", i)),
                battery.node->lookup(numbered("dummy", i)));
  // Only the first three battery parts have one of these, hence the k < 3 tests wherever they are
  // shown or hidden.
  for (int i = 0; i < 3; ++i) sparks[i] = battery.node->lookup(numbered("sprak", i));
  battery.selectedItem = 0;

  light.node = rootNode->lookup("lightRepair");
  light.timeline = eng::Timeline::attach(*light.node, "Repairinglight.csb");
  light.timeline->hold(0);
  for (int i = 0; i < kLightParts; ++i) {
    eng::Node* slot = light.node->lookup(numbered("dummy", i));
    light.add(light.node->lookup(numbered("item", i)), slot);
    light.itemHome[i] = kLightHome[i];
  }
  light.selectedItem = 0;
  terminal = light.node->lookup("termina1");
  hand = light.node->lookup("handP");
}

// Asks the battery panel first and the light panel only if nothing was taken there. A negative
// index means no part was taken.
bool GamePlaySceneRepairing::pickUpPart(eng::Vec2 p) {
  if (int k = battery.pickUp(p); k >= 0) {
    playEffect("sounds/selection.mp3");
    // The part's invitation loops on this timeline and has to end before the empty place is shown.
    battery.timeline->stop();
    once(battery.timeline, numbered("itemEmpty", k));
    if (k < 3) sparks[k]->set_visible(false);
    return true;
  }
  if (int k = light.pickUp(p); k >= 0) {
    playEffect("sounds/selection.mp3");
    light.timeline->stop();
    once(light.timeline, numbered("itemEmpty", k));
    lightPartHeld();
    return true;
  }
  return false;
}

// A held light part (raised over the others as it was picked up) is drawn over the terminal
// and under the hand.
void GamePlaySceneRepairing::lightPartHeld() {
  terminal->set_z_order(0);
  hand->set_z_order(2);
}

// The bulb and the red plug go back under the terminal; the blue plug stays over it.
void GamePlaySceneRepairing::lightPartPutDown(int k) {
  // Part 2 returns before any order is changed, so the terminal stays at 0, where lightPartHeld()
  // put it, below that part.
  if (k > 1) return;
  terminal->set_z_order(1);
  light.items[k]->set_z_order(0);
}

// Both panels are asked at each move; one whose parts aren't being dragged, or haven't reached
// their slot, gives a negative index and nothing lands.
void GamePlaySceneRepairing::holdPart(eng::Vec2 p) {
  if (int k = battery.hold(p, framework::Landing::BoxOverlap); k >= 0) landBattery(k);
  if (int k = light.hold(p, framework::Landing::FingerInTarget); k >= 0) landLight(k);
}

void GamePlaySceneRepairing::letPartGo() {
  if (int k = battery.letGo(); k >= 0) {
    // Undoes what pickUpPart() did to the tray, but only when the part is back, so the invitation
    // doesn't loop over an empty place.
    snapBack(battery, k, [this, k] {
      if (k < 3) sparks[k]->set_visible(true);
      loop(battery.timeline, numbered("itemAni", k));
    });
  }
  if (int k = light.letGo(); k >= 0) {
    // The order is restored before the flight, so the part already passes under the terminal on
    // its way home.
    lightPartPutDown(k);
    snapBack(light, k, [this, k] { loop(light.timeline, numbered("itemAni", k)); });
  }
}

// Parts 2 and 5 are the last of their trays and bring a tray change. After any other part the next
// is offered one second later: part 3 leads to part 4.
void GamePlaySceneRepairing::landBattery(int k) {
  using namespace eng::act;
  busy = true;
  once(battery.timeline, numbered("itemDrop", k));
  playEffect("sounds/battery-placing.mp3");
  // Gives back a step to run later, with the part's number copied into it because this method has
  // returned by then.
  auto offer = [this](int next) {
    return [this, next] { offerItem(battery, next, battery.timeline, numbered("itemAni", next)); };
  };
  if (k != 2 && k != 5) {
    run(seq(wait(1), call(offer(k + 1))));
    return;
  }
  auto trayFull = [this] {
    endBurst->restart();
    playDecoSound();
  };
  if (k == 2) {
    auto secondTrayIn = [this, offer] {
      // The homes of the second tray's parts are read again now that the tray is in, so a part let
      // go flies back to where it lies now.
      for (int i = 3; i < kBatteryParts; ++i) battery.itemHome[i] = battery.items[i]->position();
      offer(3)();
    };
    run(steps::timed({
        {1, call(trayFull)},
        {2, call([this] { once(battery.timeline, "RemoveTray0"); })},
        {3, call(secondTrayIn)},
    }));
    return;
  }
  auto panelGoes = [this] {
    battery.node->run(fade_out(2));
    playEffect("sounds/when-magnifier-done.mp3");
  };
  auto brushOffered = [this] { offerItem(toolBar, 1, rootTimeline(), "btnAni1"); };
  // The brush is offered 1 + 2 + 1 + 1.5 + 1.5 = 7 seconds after the last part. The panel fades
  // from second 4 to 6, so the engine starts to leave at 5.5, while the panel is still fading.
  run(steps::timed({
      {1, call(trayFull)},
      {2, call([this] { once(battery.timeline, "RemoveTray1"); })},
      {1, call(panelGoes)},
      {1.5, call([this] { once(rootTimeline(), "RemoveEngine"); })},
      {1.5, call(brushOffered)},
  }));
}

void GamePlaySceneRepairing::landLight(int k) {
  using namespace eng::act;
  busy = true;
  once(light.timeline, numbered("itemDrop", k));
  playEffect("sounds/drag-bulb.mp3");
  lightPartPutDown(k);
  // An action built once and moved into the one sequence that runs. Each branch below returns, so
  // it is never used after it has been moved.
  auto done = call([this] {
    endBurst->restart();
    playDecoSound();
  });
  auto offer = [this](int next) {
    return [this, next] { offerItem(light, next, light.timeline, numbered("itemAni", next)); };
  };
  if (k == 0) {
    run(steps::timed({
        {1, std::move(done)},
        {2, call([this] { once(light.timeline, "RemoveTray0"); })},
        {2.5, call(offer(1))},
    }));
    return;
  }
  // Part 2 already lies in the same tray, so it is offered after 1 + 2 = 3 seconds with no tray
  // change.
  if (k == 1) {
    run(steps::timed({
        {1, std::move(done)},
        {2, call(offer(2))},
    }));
    return;
  }
  auto lightsOn = [this] {
    playEffect("sounds/bulb-light-on.mp3");
    light.node->run(fade_out(2));
    once(trainTimeline_, "lightOn");
  };
  auto flagOffered = [this] {
    loop(trainTimeline_, "TrainAni1");
    offerItem(toolBar, 3, rootTimeline(), "btnAni3");
  };
  // The panel starts its two-second fade at second 4, so it is gone when the flag is offered at
  // second 6.
  run(steps::timed({
      {1, std::move(done)},
      {2, call([this] { once(light.timeline, "RemoveTray1"); })},
      {1, call(lightsOn)},
      {2, call(flagOffered)},
  }));
}
