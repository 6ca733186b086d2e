// The wire panel (three wires connected in turn) and the key panel (three keys, only key 2
// fits the keyhole): the key starts the train and the job ends.
#include <algorithm>

#include "engine/action.h"
#include "engine/particles.h"
#include "engine/timeline.h"
#include "framework/names.h"
#include "framework/timeline_steps.h"
#include "jobs/traininner/traininner_scene.h"

using framework::numbered;
using steps::loop;
using steps::once;

// The fade takes 2 s and wire 0 is offered at 2.3333 s, so no wire is on offer while the panel is
// still fading in. Only wire 0 is offered here; landWire offers the other two, one after the
// other.
void GamePlaySceneTrainInner::openWires() {
  using namespace eng::act;
  auto offerFirst = [this] { offerItem(wirePanel, 0, wirePanel.timeline, "itemAni0"); };
  wirePanel.node->run(fade_in(2));
  run(seq(wait(2.3333), call(offerFirst)));
}

void GamePlaySceneTrainInner::openKey() {
  using namespace eng::act;
  // Unlike the wires, the keys all become available at the same moment, and busy is lowered in
  // that same step.
  auto offerKeys = [this] {
    busy = false;
    loop(keyPanel.timeline, "KeyAni");
    std::fill(keyPanel.itemAvailable.begin(), keyPanel.itemAvailable.end(), true);
  };
  keyPanel.node->run(fade_in(2));
  run(seq(wait(2.3333), call(offerKeys)));
}

// Wires and keys are never offered together, so scanning all wires before the keys picks the
// same item as taking them in turns would.
void GamePlaySceneTrainInner::pickUpWireOrKey(eng::Vec2 p) {
  // A negative index means that no wire was picked up. Wire 0 is a valid result, so the test is >=
  // 0 and not a plain truth test.
  if (int k = wirePanel.pickUp(p); k >= 0) {
    wirePanel.timeline->stop();
    once(wirePanel.timeline, numbered("itemEmpty", k));
    return;
  }
  if (keyPanel.pickUp(p) >= 0) {
    keyPanel.timeline->stop();
    once(keyPanel.timeline, "KeyEmpty");
  }
}

void GamePlaySceneTrainInner::landWire(int k) {
  using namespace eng::act;
  busy = true;
  once(wirePanel.timeline, numbered("itemDrop", k));
  playEffect("sounds/wire-joined.mp3");
  // Captures k by value, because it runs a second after landWire has returned.
  auto joined = [this, k] {
    cornerBurst->set_position(wirePanel.targets[k]->position());
    cornerBurst->restart();
    playEffect("sounds/when-wires-joined.mp3");
  };
  // Wires 0 and 1 lead to the next one: landing wire 1 offers item 2 with "itemAni2". Wire 2 is
  // the last, so it falls through to the closing chain, which lights the map, fades the panel out
  // and then offers button 5.
  if (k < 2) {
    auto offerNext = [this, k] {
      offerItem(wirePanel, k + 1, wirePanel.timeline, numbered("itemAni", k + 1));
    };
    run(seq(wait(1), call(joined), call(offerNext)));
    return;
  }
  auto mapLightsUp = [this] {
    endBurst->restart();
    loop(firstBackTimeline, "MapAni");
    playPuttingSound();
  };
  run(steps::timed({
      {1, seq(call(joined), call(mapLightsUp))},
      {2, call([this] { wirePanel.node->run(fade_out(2)); })},
      {2, call([this] { offerButton(5); })},
  }));
}

void GamePlaySceneTrainInner::insertKey() {
  using namespace eng::act;
  // openKey made every key available at once, so every key is withdrawn here, not just the one
  // that fits. Clearing the drag flags as well drops any key still held.
  std::fill(keyPanel.itemAvailable.begin(), keyPanel.itemAvailable.end(), false);
  std::fill(keyPanel.itemDragging.begin(), keyPanel.itemDragging.end(), false);
  busy = true;
  keyhole->set_visible(false);
  keyPanel.items[2]->set_visible(false);
  once(keyPanel.timeline, "KeyInsert");
  playEffect("sounds/key-sound.mp3");
  auto keyTurns = [this] {
    endBurst->restart();
    playEffect("sounds/keyapply.mp3");
  };
  auto panelGoes = [this] {
    keyPanel.node->run(fade_out(1));
    once(rootTimeline(), "RemoveButton");
  };
  auto trainRuns = [this] {
    playEffect("sounds/train-sound.mp3");
    loop(secondBackTimeline, "trainRun");
    loop(rootTimeline(), "StaringAni");
  };
  // The order matters: the panel fades and the button goes before the train starts running, and
  // runCompletion comes last. The two loops started by trainRuns are not stopped by this chain.
  run(steps::timed({
      {3, call(keyTurns)},
      {2, call(panelGoes)},
      {1, call(trainRuns)},
      {1, call([this] { runCompletion(); })},
  }));
}
