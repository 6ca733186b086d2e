// The steering panel: the two tray items onto their places in turn, then the colour grid
// re-textures the new wheel and the cab's wheel, and the tick closes the panel.
#include <string>

#include "engine/action.h"
#include "engine/particles.h"
#include "engine/sprite.h"
#include "engine/timeline.h"
#include "framework/names.h"
#include "framework/timeline_steps.h"
#include "jobs/traininner/traininner_scene.h"

using framework::numbered;
using steps::loop;
using steps::once;

namespace {

// Where the corner burst fires for either tray item.
const eng::Vec2 kTrayBurst{458.27f, 366.74f};

}  // namespace

void GamePlaySceneTrainInner::openSteering() {
  using namespace eng::act;
  auto offerFirst = [this] {
    offerItem(steeringPanel, 0, steeringPanel.timeline, "stringitemAni0");
  };
  steeringPanel.node->run(fade_in(2));
  run(steps::timed({
      {2.5, call([this] { once(steeringPanel.timeline, "TrayCome"); })},
      {1.3333, call(offerFirst)},
  }));
}

bool GamePlaySceneTrainInner::pickUpTrayItem(eng::Vec2 p) {
  int k = steeringPanel.pickUp(p);
  if (k < 0) return false;
  playEffect("sounds/selection.mp3");
  steeringPanel.timeline->stop();
  once(steeringPanel.timeline, numbered("stringitemEmpty", k));
  return true;
}

void GamePlaySceneTrainInner::landTrayItem(int k) {
  using namespace eng::act;
  busy = true;
  eng::Timeline* t = steeringPanel.timeline;
  once(t, numbered("stringDrop", k));
  playEffect("sounds/drag-items.mp3");
  auto burst = [this] {
    cornerBurst->set_position(kTrayBurst);
    cornerBurst->restart();
    playPuttingSound();
  };
  auto offerSecond = [this, t] { offerItem(steeringPanel, 1, t, numbered("stringitemAni", 1)); };
  auto offerTick = [this] {
    busy = false;
    tickButton->set_visible(true);
    tickReady = true;
  };
  if (k == 0) {
    run(steps::timed({
        {1, call(burst)},
        {2, call([t] { once(t, "TrayOut0"); })},
        {2.5, call(offerSecond)},
    }));
    return;
  }
  run(steps::timed({
      {1, call(burst)},
      {2, call([t] { once(t, "TrayOut1"); })},
      {1, call([t] { once(t, "gridCome"); })},
      {1, call(offerTick)},
  }));
}

void GamePlaySceneTrainInner::tapTick(eng::Vec2 p) {
  if (!tickReady || !tickButton->bounds().contains(p) || !tickButton->visible()) return;
  using namespace eng::act;
  busy = true;
  tickButton->set_visible(false);
  once(steeringPanel.timeline, "gridOut");
  auto praise = [this] {
    endBurst->restart();
    playEffect(framework::random_sound("sounds/ShoppingExp/", 5));
  };
  run(steps::timed({
      {1, call(praise)},
      {2, call([this] { steeringPanel.node->run(fade_out(2)); })},
      {2, call([this] { offerButton(4); })},
  }));
  tickReady = false;
}

// Tested on every touch that gets this far, shown or not: the cells are hit in the grid's own
// space, reached from the screen point, so a layer shrunk for the banner changes nothing.
void GamePlaySceneTrainInner::tapColours(eng::Vec2 p) {
  using namespace eng::act;
  eng::Vec2 inGrid = colourGrid->to_local(to_world_point(p));
  for (int j = 0; j < kColours; ++j) {
    if (!colourCells[j]->bounds().contains(inGrid)) continue;
    std::string picture = numbered("stairing/", j + 1) + ".png";
    newWheel->set_image(picture);
    steeringWheel->set_image(picture);
    run(seq(wait(0.5),
            call([this] { playEffect(framework::random_sound("sounds/DragWheel/", 2)); })));
  }
}
