// The four tools, used in order: the battery opens the battery panel, the brush rubs the
// crack away, the light opens the light panel, the flag hands over to the decoration.
#include "engine/action.h"
#include "engine/particles.h"
#include "engine/sprite.h"
#include "engine/timeline.h"
#include "framework/names.h"
#include "framework/timeline_steps.h"
#include "jobs/repairing/repairing_scene.h"

using framework::numbered;
using steps::loop;
using steps::once;

namespace {

// The crack counts as painted over once its opacity is below this.
constexpr int kPainted = 21;

}  // namespace

// Takes the first tool, in index order, that is available and lies under the finger. True tells
// the caller the touch was used; false means no tool was taken.
bool GamePlaySceneRepairing::pickUpTool(eng::Vec2 p) {
  for (int i = 0; i < kTools; ++i) {
    if (!toolBar.itemAvailable[i] || !toolBar.items[i]->bounds().contains(p)) continue;
    playEffect("sounds/selection.mp3");
    // The looping invitation of an offered tool plays on this same timeline, so it is stopped
    // before the empty button is shown.
    rootTimeline()->stop();
    once(rootTimeline(), numbered("btnEmpty", i));
    // The brush is 0.8 in the hand and 0.33 on its button; letToolGo() and rub() both set it back
    // to 0.33.
    if (i == 1) toolBar.items[1]->set_scale(0.8f);
    toolBar.take(i);
    return true;
  }
  return false;
}

// Runs at each move of the finger. The drag flag is the guard, as selectedItem still names a tool
// after it has been put down. The finger's point, not the tool's box, must be inside the target.
void GamePlaySceneRepairing::holdTool(eng::Vec2 p) {
  int t = toolBar.selectedItem;
  if (!toolBar.itemDragging[t]) return;
  toolBar.items[t]->set_position(p);
  if (!toolBar.targets[t]->bounds().contains(p)) return;
  switch (t) {
    case 0:
      dropBattery();
      break;
    case 1:
      rub();
      break;
    case 2:
      dropLight();
      break;
    default:
      dropFlag();
  }
}

void GamePlaySceneRepairing::letToolGo() {
  int t = toolBar.selectedItem;
  if (!toolBar.itemDragging[t]) return;
  toolBar.itemDragging[t] = false;
  paint->set_visible(false);
  // The tool stays available, so once it is home its invitation loops again and it can be picked
  // up anew. The index is copied into the callback, which must not rely on selectedItem still
  // being the same.
  snapBack(toolBar, t, [this, t] {
    if (t == 1) toolBar.items[1]->set_scale(0.33f);
    loop(rootTimeline(), numbered("btnAni", t));
  });
}

void GamePlaySceneRepairing::dropBattery() {
  using namespace eng::act;
  // With both flags cleared, holdTool() ignores the rest of this drag and pickUpTool() can't take
  // the battery again.
  toolBar.itemAvailable[0] = toolBar.itemDragging[0] = false;
  busy = true;
  once(rootTimeline(), "EngineShow");
  playEffect("sounds/battery-placing.mp3");
  // Each delay counts from the step before, so the first battery part is offered 1.5 + 2 + 1.3333
  // = 4.8333 seconds after the drop.
  run(steps::timed({
      {1.5, call([this] {
         battery.node->set_visible(true);
         battery.node->run(fade_in(2));
       })},
      {2, call([this] {
         playEffect("sounds/when-magnifier-scene.mp3");
         once(battery.timeline, "TrayCome");
       })},
      {1.3333, call([this] { offerItem(battery, 0, battery.timeline, "itemAni0"); })},
  }));
}

void GamePlaySceneRepairing::rub() {
  using namespace eng::act;
  // Each move inside the crack takes one step off its opacity. At 21 the crack still fades to 20;
  // the next move finds 20, below the limit, and finishes the job.
  if (crack->opacity() >= kPainted) {
    // The flag keeps the sound from being started again at each move of the same rubbing.
    if (!rubbing) {
      rubbing = true;
      playEffect("sounds/paint-rubbing.mp3", true);
      paint->set_visible(true);
    }
    crack->set_opacity(crack->opacity() - 1);
    return;
  }
  // This must come before the closing sound below, which it would otherwise cut off.
  stopAllEffect();
  crack->set_opacity(0);
  rubbing = false;
  paint->set_visible(false);
  toolBar.itemAvailable[1] = toolBar.itemDragging[1] = false;
  busy = true;
  playEffect("sounds/when-do-train-colour.mp3");
  // The glide home takes 0.5 seconds, the same as the first delay below, so the brush shrinks as
  // it arrives.
  toolBar.items[1]->run(move_to(0.5, toolBar.itemHome[1]));
  run(steps::timed({
      {0.5, call([this] {
         toolBar.items[1]->set_scale(0.33f);
         endBurst->restart();
       })},
      {2, call([this] { offerItem(toolBar, 2, rootTimeline(), "btnAni2"); })},
  }));
}

void GamePlaySceneRepairing::dropLight() {
  using namespace eng::act;
  toolBar.itemAvailable[2] = toolBar.itemDragging[2] = false;
  busy = true;
  toolBar.items[2]->set_visible(false);
  // The panel's fade-in lasts as long as the wait before its tray comes, so the tray enters a
  // fully shown panel.
  run(steps::timed({
      {0, call([this] {
         light.node->set_visible(true);
         light.node->run(fade_in(2));
       })},
      {2, call([this] {
         playEffect("sounds/when-bulb-added2.mp3");
         once(light.timeline, "TrayCome");
       })},
      {1.3333, call([this] { offerItem(light, 0, light.timeline, "itemAni0"); })},
  }));
}

void GamePlaySceneRepairing::dropFlag() {
  using namespace eng::act;
  toolBar.itemAvailable[3] = toolBar.itemDragging[3] = false;
  busy = true;
  toolBar.items[3]->set_visible(false);
  once(trainTimeline_, "FlagApply");
  playEffect("sounds/drag-bulb.mp3");
  // The other drops end by offering a next item; here nothing is offered, so the last step clears
  // busy itself, 1 + 2 + 1 + 2 = 6 seconds after the flag lands.
  auto decorationOpens = [this] {
    loop(dressUpTimeline_, "ButtonAni");
    decoAvailable.fill(true);
    cameraButton->set_scale(1);
    busy = false;
  };
  run(steps::timed({
      {1, call([this] {
         endBurst->restart();
         playDecoSound();
       })},
      {2, call([this] { once(rootTimeline(), "RemoveButton"); })},
      {1, call([this] { once(dressUpTimeline_, "ButtonCome"); })},
      {2, call(decorationOpens)},
  }));
}
