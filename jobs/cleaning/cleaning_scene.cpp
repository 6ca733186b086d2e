/*
 * Sets up the cleaning job and sends each touch to the stage it belongs to. setUpJob finds the
 * nodes and timelines; opening shows the tool buttons, records their homes and offers tool 0. From
 * then on the flags in toolBar steer the play: itemAvailable says which tool answers a touch,
 * itemDragging which rubbing or petrol step gets the moves. Touches that no tool takes go on to
 * the panel pieces, and finished stages call offerTool to bring up the next tool.
 */
#include "jobs/cleaning/cleaning_scene.h"

#include <string>

#include "engine/action.h"
#include "engine/engine.h"
#include "engine/timeline.h"
#include "framework/names.h"
#include "framework/navigation.h"
#include "framework/timeline_steps.h"

using framework::numbered;
using steps::loop;
using steps::once;

namespace {

// The cleaning job's values of the skeleton.
JobValues cleaningValues() {
  return {
      .number = 1,
      .sceneFile = "cleaning.csb",
      .startSound = "sounds/cleaningstart.mp3",
      .nextAt = {480, 560},
      .homeAt = {340, 560},
      .soundAt = {410, 560},
      .nextJob = framework::next_job_after(1),
      .homePointer = 1,
      .homeScene = framework::selection_scene(),
      .mainTimelines = 2,  // the second stays paused
      .asksForInterstitial = true,
  };
}

// Takes the place of the position that opening reads for tool 2.
const eng::Vec2 kDusterHome{365.33f, 91.43f};

}  // namespace

GamePlaySceneCleaning::GamePlaySceneCleaning() : JobScene(cleaningValues()) {}

std::unique_ptr<eng::Scene> GamePlaySceneCleaning::createScene() {
  return framework::job_scene<GamePlaySceneCleaning>(kLabel);
}

// Hands over the layer only if init succeeds; otherwise the half-built layer is destroyed and the
// caller gets null.
std::unique_ptr<GamePlaySceneCleaning> GamePlaySceneCleaning::create(eng::PhysicsWorld* world) {
  auto layer = std::make_unique<GamePlaySceneCleaning>();
  if (!layer->init(world)) return nullptr;
  return layer;
}

void GamePlaySceneCleaning::setUpJob() {
  back = rootNode->lookup("BackBg");
  backTimeline = eng::Timeline::attach(*back, "cleaningback.csb");
  loop(backTimeline, "BackAni");
  girl = rootNode->lookup("Girl");
  girlATimeline = eng::Timeline::attach(*girl, "cleaningGirl.csb");
  // A second timeline on the same node lets the breathing loop run on while this one changes from
  // TrainAni to Expression after the spider stage.
  girlBTimeline = eng::Timeline::attach(*girl, "cleaningGirl.csb");
  loop(girlATimeline, "Breathing");
  loop(girlBTimeline, "TrainAni");
  train = rootNode->lookup("TrainBg");
  trainTimeline = eng::Timeline::attach(*train, "cleaningTrain.csb");
  trainTimeline->hold(0);
  for (int i = 0; i < 6; ++i) toolBar.add(rootNode->lookup(numbered("btn", i)));
  for (int i = 0; i < 3; ++i) dirt[i] = rootNode->lookup(numbered("dust", i));
  fuelCap = rootNode->lookup("dummycap");
  spider = rootNode->lookup("spider");
  for (int i = 0; i < 3; ++i) rubEffects[i] = rootNode->lookup(numbered("Brushdust", i));
  // Found inside tool 2, so the loop that fills toolBar must run first.
  dusterEffect = toolBar.items[2]->lookup("spidardust");
  setUpPanel(dustbin, "dustbinBg", "cleaningdustbin.csb", 4, nullptr, 0);
  setUpPanel(board, "BoardBg", "cleaningboardRepair.csb", 5, "shadow", 0);
  setUpPanel(track, "TrackBg", "cleaningTrackRepair.csb", 5, "Applyitem", 1);
  // All four bin pieces share one target, the bin itself.
  dustbin.targets.assign(4, dustbin.node->lookup("bin"));
  // Looked up with the others and never tested: the first track piece is only tapped.
  track.node->lookup("Applyitem0");
}

void GamePlaySceneCleaning::opening() {
  using namespace eng::act;
  run(steps::timed({
      {1, call([this] { once(mainTimeline(), "ButtonCome"); })},
      {2, call([this] {
         // Homes are read in this later step, after ButtonCome has been started, because tools
         // return to these places. The duster's entry is then overwritten, so that line must stay
         // below the loop.
         for (int i = 0; i < 6; ++i) toolBar.itemHome[i] = toolBar.items[i]->position();
         loop(mainTimeline(), "btnAni0");
         toolBar.itemHome[2] = kDusterHome;
         toolBar.itemAvailable[0] = true;
       })},
  }));
}

void GamePlaySceneCleaning::offerTool(int i) {
  offerItem(toolBar, i, mainTimeline(), numbered("btnAni", i));
}

void GamePlaySceneCleaning::playPraise() {
  playEffect(framework::random_sound("sounds/ShoppingExp/", 5));
}

bool GamePlaySceneCleaning::jobTouchBegan(eng::Vec2 p) {
  for (int i = 0; i < 6; ++i) {
    if (!toolBar.itemAvailable[i] || !toolBar.items[i]->bounds().contains(p)) continue;
    playEffect("sounds/selection.mp3");
    mainTimeline()->stop();
    once(mainTimeline(), numbered("btnEmpty", i));
    // Tools 0, 3 and 4 open a panel and leave the loop, so the same touch still reaches
    // pickUpItem. Tools 1, 2 and 5 are taken for dragging, and the touch goes no further.
    switch (i) {
      case 0:
        openDustbin();
        toolBar.itemAvailable[0] = false;
        break;
      case 3:
        openBoard();
        toolBar.itemAvailable[3] = false;
        break;
      case 4:
        openTrack();
        toolBar.itemAvailable[4] = false;
        break;
      case 1:
        toolBar.items[1]->set_scale(0.9f);
        [[fallthrough]];
      default:
        toolBar.take(i);
        return true;
    }
    break;
  }
  pickUpItem(p);
  return true;
}

void GamePlaySceneCleaning::jobTouchMoved(eng::Vec2 p) {
  if (toolBar.itemDragging[1]) rubWithBrush(p);
  if (toolBar.itemDragging[2]) rubWithDuster(p);
  if (toolBar.itemDragging[5]) fillPetrol(p);
  holdItem(p);
}

void GamePlaySceneCleaning::jobTouchEnded(eng::Vec2) {
  // A stage finished during this touch has already cleared the flag, so its tool is not snapped
  // back and its button animation does not start again.
  if (toolBar.itemDragging[toolBar.selectedItem]) {
    letToolGo();
    return;
  }
  letItemGo();
}

void GamePlaySceneCleaning::letToolGo() {
  int tool = toolBar.selectedItem;
  toolBar.itemDragging[tool] = false;
  for (auto* effect : rubEffects) effect->set_visible(false);
  dusterEffect->set_visible(false);
  snapBack(toolBar, tool, [this, tool] {
    // Only the brush was enlarged on being picked up, so only it gets its scale back.
    if (tool == 1) toolBar.items[1]->set_scale(0.37f);
    loop(mainTimeline(), numbered("btnAni", tool));
  });
}

void GamePlaySceneCleaning::openLevelUp() {
  framework::open_popup(*this, framework::PopupButtons::All);
}
