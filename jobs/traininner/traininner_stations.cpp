// The station buttons and the two cleaning tools: the hand shower dropped on the dirt, the
// sponge rubbed over it until it has faded.
#include "engine/action.h"
#include "engine/particles.h"
#include "engine/timeline.h"
#include "framework/names.h"
#include "framework/timeline_steps.h"
#include "jobs/traininner/traininner_scene.h"

using framework::numbered;
using steps::loop;
using steps::once;

namespace {

// The dirt counts as gone once its opacity is below this.
constexpr int kClean = 21;

}  // namespace

// True means a tool is now held and the touch is used up. Buttons 2 to 5 return false even when
// they were hit, after starting their panel.
bool GamePlaySceneTrainInner::pressButton(int i, eng::Vec2 p) {
  if (!buttonBar.itemAvailable[i] || !buttonBar.items[i]->bounds().contains(p)) return false;
  playEffect("sounds/selection.mp3");
  rootTimeline()->stop();
  once(rootTimeline(), numbered("btnEmpty", i));
  if (i < 2) {
    buttonBar.take(i);
    return true;
  }
  // A panel fades in; touches stay open meanwhile, as nothing in it is offered yet.
  switch (i) {
    case 2:
      openGears();
      break;
    case 3:
      openSteering();
      break;
    case 4:
      openWires();
      break;
    default:
      openKey();
  }
  // Prevents a second tap from opening the panel again. The tools return earlier and keep their
  // flag, so one that was let go too soon can be picked up again.
  buttonBar.itemAvailable[i] = false;
  return false;
}

// The flag is tested because selectedItem may be left over from an earlier drag. The shower works
// once the finger itself is on the dirt; for the sponge it is enough that the two boxes touch.
void GamePlaySceneTrainInner::moveTool(eng::Vec2 p) {
  int i = buttonBar.selectedItem;
  if (!buttonBar.itemDragging[i]) return;
  buttonBar.items[i]->set_position(p);
  if (i == 0) {
    if (dust->bounds().contains(p)) showerOnDirt();
    return;
  }
  if (buttonBar.items[1]->bounds().intersects(dust->bounds())) {
    rubWithSponge();
  } else {
    dustEffect->set_visible(false);
  }
}

void GamePlaySceneTrainInner::showerOnDirt() {
  using namespace eng::act;
  // Ends the drag from within a move, so that later moves and the release leave the shower to its
  // animation.
  buttonBar.itemAvailable[0] = false;
  buttonBar.itemDragging[0] = false;
  busy = true;
  once(rootTimeline(), "ShowerWorking");
  playEffect("sounds/hand-shower.mp3", true);
  auto buttonsCame = [this] {
    // Read only now, 2 seconds after "ButtonCome" began, when the buttons stand in their places;
    // earlier positions would send a released sponge to the wrong spot.
    for (int i = 1; i < kButtons; ++i) buttonBar.itemHome[i] = buttonBar.items[i]->position();
    offerButton(1);
  };
  run(steps::timed({
      {4, call([this] { stopAllEffect(); })},
      {1, call([this] {
         endBurst->restart();
         playPuttingSound();
       })},
      {2, call([this] { once(rootTimeline(), "ButtonCome"); })},
      {2, call(buttonsCame)},
  }));
}

// Called for each move over the dirt, and each call takes one step of opacity off. From 255, for
// example, 235 calls leave 20, and the next one falls through to the finish below.
void GamePlaySceneTrainInner::rubWithSponge() {
  dustEffect->set_visible(true);
  if (dust->opacity() >= kClean) {
    if (!spongeSoundOn) {
      spongeSoundOn = true;
      playEffect("sounds/sponge-cleaning.mp3", true);
    }
    dust->set_opacity(dust->opacity() - 1);
    return;
  }
  using namespace eng::act;
  stopAllEffect();
  // Removes the faint rest, as the fading stops just under kClean and not at 0.
  dust->set_opacity(0);
  dustEffect->set_visible(false);
  spongeSoundOn = false;
  // With both flags cleared, the release does not snap the sponge back a second time; the 0.3
  // second move below takes it home.
  buttonBar.itemAvailable[1] = false;
  buttonBar.itemDragging[1] = false;
  busy = true;
  playEffect("sounds/cleaning-with-sponge1.mp3");
  buttonBar.items[1]->run(move_to(0.3, buttonBar.itemHome[1]));
  run(steps::timed({
      {0.5, call([this] {
         endBurst->restart();
         playPuttingSound();
       })},
      {2, call([this] { offerButton(2); })},
  }));
}
