/*
 * Finds the nodes of the train interior, groups them into lists of draggable items and routes each
 * touch to the list it concerns. setUpJob fills the button bar and the four panels, whose
 * availability flags decide what a touch may take. opening offers the shower; the shower, the
 * sponge and the gears each end by offering the next button through offerButton. A touch picks an
 * item up, its moves may land it while the finger is still down, and its end sends an item that
 * has not landed back home.
 */
#include "jobs/traininner/traininner_scene.h"

#include <string>

#include "engine/action.h"
#include "engine/assert.h"
#include "engine/particles.h"
#include "engine/sprite.h"
#include "engine/timeline.h"
#include "framework/create.h"
#include "framework/names.h"
#include "framework/navigation.h"
#include "framework/timeline_steps.h"
#include "keys/keys.h"

using framework::numbered;
using steps::loop;
using steps::once;
using steps::paused;

namespace {

// The train-interior job's values of the skeleton.
JobValues trainInnerValues() {
  return {
      .number = 5,
      .sceneFile = "TrainInner.csb",
      .startSound = "sounds/innerstart.mp3",
      .nextAt = {40, 410},
      .homeAt = {40, 550},
      .soundAt = {40, 480},
      .nextJob = framework::next_job_after(5),
      .gateKey = keys::video10Viewed,
      .gateMessage = "callUnityAd10",
      .homePointer = 5,
      .homeScene = framework::selection_scene(),
      .finish = JobValues::Finish::PulseHome,
  };
}

// Fly-back places fixed in code. Buttons 1 to 5 have none here: showerOnDirt reads theirs after
// "ButtonCome" has brought them in.
const eng::Vec2 kShowerHome{661.39f, 198.66f};
const eng::Vec2 kTrayItemHome[2] = {{458.27f, 366.74f}, {305.32f, 98.24f}};

}  // namespace

GamePlaySceneTrainInner::GamePlaySceneTrainInner() : JobScene(trainInnerValues()) {}

std::unique_ptr<eng::Scene> GamePlaySceneTrainInner::createScene() {
  return framework::job_scene<GamePlaySceneTrainInner>(kLabel);
}

std::unique_ptr<GamePlaySceneTrainInner> GamePlaySceneTrainInner::create(eng::PhysicsWorld* world) {
  return framework::create<GamePlaySceneTrainInner>(world);
}

// Must come before any lookup of the panel's items, since those go through panel.node.
void GamePlaySceneTrainInner::setUpPanel(Panel& panel, const char* node, const char* file) {
  panel.node = rootNode->lookup(node);
  panel.timeline = paused(panel.node, file);
}

void GamePlaySceneTrainInner::setUpJob() {
  back = rootNode->lookup("BackBg");
  firstBackTimeline = paused(back, "TrainInnerBack.csb");
  secondBackTimeline = paused(back, "TrainInnerBack.csb");
  dust = back->lookup(numbered("dust", 1));
  dustEffect = back->lookup("dustpar");
  // The index in the bar is the button's number: 0 is the shower, 1 the sponge, 2 to 5 open the
  // panels. They are added without targets, so moveTool tests the two tools against the dirt
  // itself.
  for (int i = 0; i < kButtons; ++i) buttonBar.add(rootNode->lookup(numbered("btn", i)));
  buttonBar.itemHome[0] = kShowerHome;

  setUpPanel(gearPanel, "gearBg", "TrainInnerGear.csb");
  gearStar = gearPanel.node->lookup<eng::ParticleSystem>("star");
  gearStar->stop();
  for (int k = 0; k < kGears; ++k) {
    eng::Node* place = gearPanel.node->lookup(numbered("shadow", k));
    gearPanel.add(gearPanel.node->lookup(numbered("item", k)), place);
    // landGear puts the star at this position when gear k lands.
    shadowPosition[k] = place->position();
  }

  setUpPanel(steeringPanel, "StaringBg", "TrainInnerStaring.csb");
  steeringWheel = rootNode->lookup<eng::Sprite>("stairing1");
  tickButton = steeringPanel.node->lookup("tickbtn");
  colourGrid = steeringPanel.node->lookup("colourgrid");
  tickReady = false;
  for (int j = 0; j < kColours; ++j) colourCells[j] = colourGrid->lookup(numbered("colour", j));
  newWheel = steeringPanel.node->lookup<eng::Sprite>(numbered("stringitem", 1));
  for (int k = 0; k < 2; ++k) {
    // Item 1 reuses the sprite found above, so the wheel that is dragged and the one that is
    // coloured are the same node.
    eng::Node* item = k == 1 ? newWheel : steeringPanel.node->lookup(numbered("stringitem", k));
    int at = steeringPanel.add(item, steeringPanel.node->lookup(numbered("dummyitem", k)));
    ENG_ASSERT(at == k);  // the panel holds the two wheels alone, in their order
    steeringPanel.itemHome[size_t(at)] = kTrayItemHome[k];
  }

  setUpPanel(wirePanel, "wireBg", "TrainInnerWire.csb");
  for (int k = 0; k < 3; ++k)
    wirePanel.add(wirePanel.node->lookup(numbered("item", k)),
                  wirePanel.node->lookup(numbered("dummy", k)));

  setUpPanel(keyPanel, "keyBg", "TrainInnerKey.csb");
  // Looked up before the loop, which passes it on as the target of key 2. Targets 0 and 1 of this
  // panel stay null, so code that reads them must allow for it.
  keyhole = keyPanel.node->lookup("shadow0");
  // Only key 2 fits: the others have no target.
  for (int k = 0; k < 3; ++k)
    keyPanel.add(keyPanel.node->lookup(numbered("key", k)), k == 2 ? keyhole : nullptr);
}

void GamePlaySceneTrainInner::opening() {
  using namespace eng::act;
  run(steps::timed({
      {1, call([this] {
         // The loop shows that the shower is waiting, and the flag lets pressButton take it. Until
         // the flag is set, pressButton ignores a touch on it.
         loop(rootTimeline(), "btnAni0");
         buttonBar.itemAvailable[0] = true;
       })},
  }));
}

void GamePlaySceneTrainInner::offerButton(int i) {
  offerItem(buttonBar, i, rootTimeline(), numbered("btnAni", i));
}

void GamePlaySceneTrainInner::playPuttingSound() {
  playEffect(framework::random_sound("sounds/BagPutting/", 11));
}

// pressButton returns true only for the two tools, which are then dragged. A tap on a panel button
// returns false, so the same touch goes on to the checks below. The touch is reported as taken
// even if it hits nothing.
bool GamePlaySceneTrainInner::jobTouchBegan(eng::Vec2 p) {
  for (int i = 0; i < kButtons; ++i)
    if (pressButton(i, p)) return true;
  if (pickUpGear(p) || pickUpTrayItem(p)) return true;
  tapTick(p);
  tapColours(p);
  pickUpWireOrKey(p);
  return true;
}

// hold gives the index of an item that has just landed, or a negative number, so index 0 is a real
// landing and the tests must be >= 0.
void GamePlaySceneTrainInner::jobTouchMoved(eng::Vec2 p) {
  moveTool(p);
  if (int k = gearPanel.hold(p, framework::Landing::FingerInTarget); k >= 0) landGear(k);
  if (int k = steeringPanel.hold(p, framework::Landing::FingerInTarget); k >= 0) landTrayItem(k);
  if (int k = wirePanel.hold(p, framework::Landing::FingerInTarget); k >= 0) landWire(k);
  // The key lands as soon as its box overlaps the keyhole, whereas the other panels want the
  // finger inside the target. The index is not needed, because only key 2 has a target.
  if (keyPanel.hold(p, framework::Landing::BoxOverlap) >= 0) insertKey();
}

void GamePlaySceneTrainInner::jobTouchEnded(eng::Vec2) {
  spongeSoundOn = false;
  letButtonGo();
  letPanelItemGo();
}

void GamePlaySceneTrainInner::letButtonGo() {
  int i = buttonBar.selectedItem;
  // selectedItem keeps its value after a drag, so the flag tells whether a tool is still held.
  // When the shower or sponge has done its work the flag is already cleared, and the release does
  // nothing here.
  if (!buttonBar.itemDragging[i]) return;
  buttonBar.itemDragging[i] = false;
  dustEffect->set_visible(false);
  snapBack(buttonBar, i, [this, i] { loop(rootTimeline(), numbered("btnAni", i)); });
}

// letGo is negative for a panel with nothing held, so all four can be asked in turn. Each callback
// restarts the waiting animation; gears and keys share one per panel, while tray items and wires
// have one each, hence the k in the name.
void GamePlaySceneTrainInner::letPanelItemGo() {
  if (int k = gearPanel.letGo(); k >= 0) {
    // pickUpGear made this place visible as a hint. It is hidden again here, while a landed gear's
    // place stays visible.
    gearPanel.targets[k]->set_visible(false);
    snapBack(gearPanel, k, [this] { loop(gearPanel.timeline, "itemAni"); });
  }
  if (int k = steeringPanel.letGo(); k >= 0)
    snapBack(steeringPanel, k,
             [this, k] { loop(steeringPanel.timeline, numbered("stringitemAni", k)); });
  if (int k = wirePanel.letGo(); k >= 0)
    snapBack(wirePanel, k, [this, k] { loop(wirePanel.timeline, numbered("itemAni", k)); });
  if (int k = keyPanel.letGo(); k >= 0)
    snapBack(keyPanel, k, [this] { loop(keyPanel.timeline, "KeyAni"); });
}

void GamePlaySceneTrainInner::openLevelUp() {
  framework::open_popup(*this, framework::PopupButtons::JobsOwn);
}
