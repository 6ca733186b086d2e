/*
 * Builds the repairing job and shares its touches among the tools, the panel parts, the decoration
 * and the photo. setUpJob fills toolBar, then sets up the trays and the decoration; opening brings
 * in the train and the buttons and makes tool 0 available. A new touch is tried on the tools
 * first, then on the parts, then on the decoration. Moves and releases go to both the tool and the
 * part handlers, with no check here of which one holds something.
 */
#include "jobs/repairing/repairing_scene.h"

#include "engine/action.h"
#include "engine/scene_loader.h"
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

// The repairing job's values of the skeleton.
JobValues repairingValues() {
  // The buttons stand 80 apart at y 550: home at 520, sound at 600, next at 680, and the camera,
  // added separately, at 440.
  return {
      .number = 3,
      .sceneFile = "Repairing.csb",
      .startSound = "sounds/repairingstart.mp3",
      .nextAt = {680, 550},
      .homeAt = {520, 550},
      .soundAt = {600, 550},
      .nextJob = framework::next_job_after(3),
      .gateKey = keys::video30Viewed,
      .gateMessage = "callUnityAd30",
      .homePointer = 3,
      .homeScene = framework::selection_scene(),
      .mainTimelines = 2,  // the second stays paused
      .asksForInterstitial = true,
      .buttonsEndTouch = false,
  };
}

}  // namespace

GamePlaySceneRepairing::GamePlaySceneRepairing() : JobScene(repairingValues()) {}

std::unique_ptr<eng::Scene> GamePlaySceneRepairing::createScene() {
  return framework::job_scene<GamePlaySceneRepairing>(kLabel);
}

std::unique_ptr<GamePlaySceneRepairing> GamePlaySceneRepairing::create(eng::PhysicsWorld* world) {
  return framework::create<GamePlaySceneRepairing>(world);
}

void GamePlaySceneRepairing::setUpJob() {
  rubbing = false;
  background = rootNode->lookup("BackBg");
  backTimeline_ = paused(background, "Repairingback.csb");
  loop(backTimeline_, "BackAni");
  train = rootNode->lookup("TrainBg");
  trainTimeline_ = paused(train, "RepairingTrain.csb");
  girl = rootNode->lookup("Girl");
  girlIdle_ = paused(girl, "repairGirl.csb");
  girlAction_ = paused(girl, "repairGirl.csb");
  loop(girlIdle_, "Breathing");
  flag = rootNode->lookup("flag");
  crack = rootNode->lookup("crack");
  for (int i = 0; i < kTools; ++i) {
    toolBar.add(rootNode->lookup(numbered("btn", i)), rootNode->lookup(numbered("dummy", i)));
  }
  // Looked up inside tool 1, so toolBar must be filled by the loop above.
  paint = toolBar.items[1]->lookup("Paint");
  setUpTrays();
  setUpDecoration();
}

void GamePlaySceneRepairing::addExtrasBeforeNext() {
  auto camera = eng::Sprite::make("camera.png");
  camera->set_position(440, 550);
  // At scale 0 the camera cannot be seen until something enlarges it.
  camera->set_scale(0);
  cameraButton = add(std::move(camera), 1);
}

void GamePlaySceneRepairing::addExtrasAfterFrame() {
  snapshotPanel = add(eng::load_scene_file("snapShot.csb"), 3);
  snapshotTimeline_ = paused(snapshotPanel, "snapShot.csb");
  snapshotFrame = snapshotPanel->lookup("frame");
  pic = snapshotFrame->lookup<eng::Sprite>("pic");
  // touchSnapshot converts the touch into the frame's coordinates before testing the save and
  // close buttons, so their bounds must stay in that space.
  saveButton = snapshotFrame->lookup("save");
  closeButton = snapshotFrame->lookup("cross");
}

void GamePlaySceneRepairing::opening() {
  using namespace eng::act;
  auto trainComes = [this] {
    playEffect("sounds/train-sound.mp3");
    once(trainTimeline_, "TrainComing");
    playAnimation(flag, 26, "Flag/", 0.1f, -1, false);
  };
  auto offerFirstTool = [this] {
    // Read in the last step, after ButtonCome has been started, and before tool 0 can be picked
    // up, so that each tool has a home to return to.
    for (int i = 0; i < kTools; ++i) toolBar.itemHome[i] = toolBar.items[i]->position();
    loop(rootTimeline(), "btnAni0");
    toolBar.itemAvailable[0] = true;
  };
  run(steps::timed({
      {2, call(trainComes)},
      {2.5, call([this] {
         loop(trainTimeline_, "TrainAni0");
         loop(girlAction_, "TrainAni");
         once(rootTimeline(), "ButtonCome");
       })},
      {2, call(offerFirstTool)},
  }));
}

void GamePlaySceneRepairing::playDecoSound() {
  playEffect(framework::random_sound("sounds/EngineDeco/", 3));
}

// A hit on the visible camera takes the photo but does not decide the result, which is true only
// for the save or close button. The camera is tested with the point as given, while touchSnapshot
// needs world coordinates.
bool GamePlaySceneRepairing::jobTouchDeclinedBeforeSparkle(eng::Vec2 p) {
  if (cameraButton->visible() && cameraButton->bounds().contains(p)) takePhoto();
  return touchSnapshot(to_world_point(p));
}

bool GamePlaySceneRepairing::jobTouchBegan(eng::Vec2 p) {
  // The order matters: a touch that picks up a tool never reaches a part or a decoration button at
  // the same spot.
  if (pickUpTool(p) || pickUpPart(p)) return true;
  return decorate(p);
}

void GamePlaySceneRepairing::jobTouchMoved(eng::Vec2 p) {
  holdTool(p);
  holdPart(p);
}

void GamePlaySceneRepairing::jobTouchEnded(eng::Vec2) {
  rubbing = false;
  letToolGo();
  letPartGo();
}
