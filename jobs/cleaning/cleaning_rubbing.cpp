// The stages played by dragging a tool: the brush rubs three dirt patches away, the duster
// rubs the spider away, the petrol nozzle is brought to the fuel cap.
#include "engine/action.h"
#include "engine/particles.h"
#include "engine/timeline.h"
#include "framework/timeline_steps.h"
#include "jobs/cleaning/cleaning_scene.h"

using steps::loop;
using steps::once;

namespace {

// A patch or the spider counts as clean once its opacity is below this.
constexpr int kClean = 21;

}  // namespace

// Runs on every move of the held brush. Each patch it overlaps loses one step of opacity, and one
// found below kClean is wiped at once: a patch at 23 goes to 22, 21, 20, and the fourth move sets
// it to 0.
void GamePlaySceneCleaning::rubWithBrush(eng::Vec2 p) {
  eng::Node* brush = toolBar.items[1];
  brush->set_position(p);
  for (int i = 0; i < 3; ++i) {
    if (!brush->bounds().intersects(dirt[i]->bounds())) {
      rubEffects[i]->set_visible(false);
      continue;
    }
    rubEffects[i]->set_visible(true);
    if (dirt[i]->opacity() < kClean) {
      dirt[i]->set_opacity(0);
      rubEffects[i]->set_visible(false);
      brushRubCount = 0;
      stopAllEffect();
      dirtClean[i] = true;
    } else {
      // The count is shared by the patches, so a brush fading two of them at once gets from 0 to
      // 30, and to the sound, in 15 moves.
      if (++brushRubCount % 30 == 0) playEffect("sounds/floor-cleaning.mp3");
      dirt[i]->set_opacity(dirt[i]->opacity() - 1);
    }
  }
  if (!(dirtClean[0] && dirtClean[1] && dirtClean[2])) return;
  for (auto* effect : rubEffects) effect->set_visible(false);
  dusterEffect->set_visible(false);
  brushRubCount = 0;
  stopAllEffect();
  // Clearing both flags makes the ending run once: jobTouchMoved stops calling in, and the release
  // no longer goes through letToolGo, which is why the brush is sent home here.
  toolBar.itemAvailable[1] = false;
  toolBar.itemDragging[1] = false;
  busy = true;
  playPraise();
  using namespace eng::act;
  brush->run(move_to(0.3, toolBar.itemHome[1]));
  run(steps::timed({
      {0.5, call([this] {
         // Undoes the 0.9 set when the brush was picked up.
         toolBar.items[1]->set_scale(0.37f);
         endBurst->restart();
       })},
      {2, call([this] { once(mainTimeline(), "SpidarCome"); })},
      {1, call([this] { offerTool(2); })},
  }));
}

// Unlike the brush, the duster works by the touch point lying inside the spider's bounds, not by
// overlap; a move outside them leaves opacity, count and effect as they were.
void GamePlaySceneCleaning::rubWithDuster(eng::Vec2 p) {
  eng::Node* duster = toolBar.items[2];
  duster->set_position(p);
  if (!spider->bounds().contains(p)) return;
  dusterEffect->set_visible(true);
  if (spider->opacity() >= kClean) {
    if (++dusterRubCount % 40 == 0) playEffect("sounds/spidercleaning.mp3");
    spider->set_opacity(spider->opacity() - 1);
    return;
  }
  stopAllEffect();
  dusterRubCount = 0;
  spider->set_opacity(0);
  toolBar.itemAvailable[2] = false;
  toolBar.itemDragging[2] = false;
  dusterEffect->set_visible(false);
  busy = true;
  playPraise();
  using namespace eng::act;
  duster->run(move_to(0.3, toolBar.itemHome[2]));
  run(steps::timed({
      {0.5, call([this] { endBurst->restart(); })},
      {2, call([this] { once(mainTimeline(), "SpidarOut"); })},
      {1, call([this] {
         girlBTimeline->stop();
         loop(girlBTimeline, "Expression");
         offerTool(3);
       })},
  }));
}

// The first overlap with the cap is enough: dropping the drag flag keeps later moves of the same
// touch from starting the filling again. The nozzle is hidden where it is instead of going home.
void GamePlaySceneCleaning::fillPetrol(eng::Vec2 p) {
  eng::Node* nozzle = toolBar.items[5];
  nozzle->set_position(p);
  if (!nozzle->bounds().intersects(fuelCap->bounds())) return;
  toolBar.itemAvailable[5] = false;
  toolBar.itemDragging[5] = false;
  busy = true;
  nozzle->set_visible(false);
  using namespace eng::act;
  once(trainTimeline, "TrainCapRemove0");
  once(mainTimeline(), "petrolFilling");
  playEffect("sounds/petrol-fillin.mp3", true);
  run(steps::timed({
      {4.5, call([this] {
         stopAllEffect();
         once(trainTimeline, "TrainCapRemove1");
       })},
      {1, call([this] {
         loop(trainTimeline, "TrainAni");
         endBurst->restart();
       })},
      {2, call([this] { once(mainTimeline(), "RemoveButton"); })},
      {1, call([this] { runCompletion(); })},
  }));
}
