/*
 * Builds the bag-loading scene: it hands the job skeleton this job's values, offers the factories,
 * and finds the nodes and timelines that the rest of the class drives. setUpJob must run before
 * any touch or animation, since the pointers it fills start as null and are used without a check.
 * It also fixes the numbering by which a bag, its target, its loaded picture and its landed flag
 * belong together.
 */
#include "jobs/bagloading/bagloading_scene.h"

#include <string>

#include "engine/particles.h"
#include "engine/timeline.h"
#include "framework/create.h"
#include "framework/names.h"
#include "framework/navigation.h"
#include "framework/timeline_steps.h"
#include "keys/keys.h"

using framework::numbered;
using steps::loop;
using steps::paused;

namespace {

// The bag-loading job's values of the skeleton.
JobValues bagloadingValues() {
  return {
      .number = 4,
      .sceneFile = "Bagloading.csb",
      .startSound = "sounds/Bagloadingstart.mp3",
      .nextAt = {860, 550},
      .homeAt = {700, 550},
      .soundAt = {780, 550},
      .nextJob = framework::next_job_after(4),
      .gateKey = keys::video20Viewed,
      .gateMessage = "callUnityAd20",
      .homePointer = 4,
      .homeScene = framework::selection_scene(),
      .finish = JobValues::Finish::PulseHome,
      .soundBeforeParticle = true,
  };
}

}  // namespace

GamePlaySceneBagloading::GamePlaySceneBagloading() : JobScene(bagloadingValues()) {}

std::unique_ptr<eng::Scene> GamePlaySceneBagloading::createScene() {
  return framework::job_scene<GamePlaySceneBagloading>(kLabel);
}

std::unique_ptr<GamePlaySceneBagloading> GamePlaySceneBagloading::create(eng::PhysicsWorld* world) {
  return framework::create<GamePlaySceneBagloading>(world);
}

void GamePlaySceneBagloading::setUpJob() {
  trainButton = rootNode->lookup("trainbtn");
  trainButtonReady = false;
  backBg = rootNode->lookup("BackBg");
  backTimeline_ = paused(backBg, "BagloadingBack.csb");
  loop(backTimeline_, "BackAni");
  for (int i = 0; i < kTravellers; ++i) {
    travellers[i] = rootNode->lookup(numbered("Ch", i));
    // Two timelines from the same file on the same node: the breathing loops on idle_ while
    // walking and expressions start and change on action_ without touching it.
    std::string file = numbered("BagloadingCh", i) + ".csb";
    idle_[i] = paused(travellers[i], file);
    action_[i] = paused(travellers[i], file);
    loop(idle_[i], "Breathing");
  }
  flag = backBg->lookup("flag");
  playAnimation(flag, 26, "Flag/", 0.1f, -1, false);
  star = rootNode->lookup<eng::ParticleSystem>("Star");
  // Kept still until land moves it to a bag's target and restarts it.
  star->stop();
  trainBg = rootNode->lookup("TrainBg");
  trainTimeline_ = paused(trainBg, "BagloadingTrain.csb");
  itemBg = rootNode->lookup("itemBg");
  panelTimeline_ = paused(itemBg, "Bagloadingitem.csb");
  eng::Node* inTrain = trainBg->lookup("Train");
  // Bags must be added in rising order, as k indexes every array alike and k / 5 gives the
  // traveller: bag 7 is the girl's. The names "item0" and up occur both in the train and on the
  // cart, so each lookup starts from its own parent.
  for (int k = 0; k < kBags; ++k) {
    loadedBags[k] = inTrain->lookup(numbered("item", k));
    bags.add(itemBg->lookup(numbered("item", k)), rootNode->lookup(numbered("dummy", k)));
    itemPlaced[k] = false;
  }
  bags.selectedItem = 0;
}

void GamePlaySceneBagloading::openLevelUp() {
  framework::open_popup(*this, framework::PopupButtons::JobsOwn);
}
