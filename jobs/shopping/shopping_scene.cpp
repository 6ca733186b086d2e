#include "jobs/shopping/shopping_scene.h"

#include <string>

#include "engine/timeline.h"
#include "framework/create.h"
#include "scenes/level_up.h"
#include "scenes/selection.h"

namespace {

JobValues shoppingValues() {
  JobValues v;
  v.number = 2;
  v.sceneFile = "shopping.csb";
  v.startSound = "sounds/Shoppingstart.mp3";
  v.nextAt = {180, 550};
  v.homeAt = {40, 550};
  v.soundAt = {110, 550};
  v.nextJob = nullptr;  // the repairing job is not built yet
  v.homePointer = 2;
  v.homeScene = &GamePlaySceneSelection::createScene;
  v.mainTimelines = 2;  // main A plays everything; main B stays paused
  v.asksForInterstitial = true;
  v.soundBeforeParticle = true;
  return v;
}

// A timeline of `file` on `node`, paused at frame 0.
eng::Timeline* paused(eng::Node* node, const std::string& file) {
  auto* t = eng::Timeline::attach(*node, file);
  t->hold(0);
  return t;
}

}  // namespace

GamePlaySceneShopping::GamePlaySceneShopping() : JobScene(shoppingValues()) {}

std::unique_ptr<eng::Scene> GamePlaySceneShopping::createScene() {
  return framework::job_scene<GamePlaySceneShopping>("GamePlaySceneShopping");
}

std::unique_ptr<GamePlaySceneShopping> GamePlaySceneShopping::create(eng::PhysicsWorld* world) {
  return framework::create<GamePlaySceneShopping>(world);
}

void GamePlaySceneShopping::setUpJob() {
  backPanel = rootNode->lookup("BackBg");
  backTimeline_ = paused(backPanel, "shoppingBack.csb");
  backPanel->set_visible(true);
  for (int n = 1; n <= 2; ++n) {
    auto* pass = passengers[n - 1] = backPanel->lookup("Pass" + std::to_string(n));
    std::string file = "shoppingpass" + std::to_string(n) + ".csb";
    passengerA_[n - 1] = paused(pass, file);
    passengerB_[n - 1] = paused(pass, file);
    passengerA_[n - 1]->play("Breathing", true);
  }
  girl = rootNode->lookup("Ch0");
  girlA_ = paused(girl, "shoppingCh1.csb");
  girlB_ = paused(girl, "shoppingCh1.csb");
  girlA_->play("Breathing", true);
  boy = rootNode->lookup("Ch1");
  boyA_ = paused(boy, "shoppingCh2.csb");
  boyB_ = paused(boy, "shoppingCh2.csb");
  boyA_->play("Breathing", true);
  boyBubble = rootNode->lookup("BoyPopUpBg");
  boyBubbleTimeline_ = paused(boyBubble, "shoppingBoyPop.csb");
  girlBubble = rootNode->lookup("GirlPopUpBg");
  girlBubbleTimeline_ = paused(girlBubble, "shoppingGirlPop.csb");
  for (int i = 0; i < kItems; ++i) {
    std::string number = std::to_string(i + 1);
    girlItems[i] = rootNode->lookup("girlitem" + number);
    boyItems[i] = rootNode->lookup("boyitem" + number);
    girlItemAvailable[i] = boyItemAvailable[i] = false;
    girlItemDragging[i] = boyItemDragging[i] = false;
    girlItemHome[i] = girlItems[i]->position();
    boyItemHome[i] = boyItems[i]->position();
  }
  selectedGirlItem = selectedBoyItem = 0;
  boyTrolley = rootNode->lookup("Boytrollyfront");
  girlTrolley = rootNode->lookup("trollyfront");
  boyStar = rootNode->lookup("boystar");
  girlStar = rootNode->lookup("girlstar");
  // A star pulses so that the good to take catches the eye.
  using namespace eng::act;
  for (auto* star : {boyStar, girlStar})
    star->run(forever(seq(eased(eng::Easing::SineInOut, scale_to(0.5, 1.15f)),
                          eased(eng::Easing::SineInOut, scale_to(0.5, 1.0f)))));
}

void GamePlaySceneShopping::addExtrasAfterCompletionParticle() {
  handPointer = rootNode->lookup("HandPointer");
  handTimeline_ = paused(handPointer, "HandPointer.csb");
  handPointer->set_visible(false);
  handTimeline_->play("HandPointerAni", true);
}

void GamePlaySceneShopping::openLevelUp() {
  if (auto popup = LevelUp::createLevelUp(nullptr, this, 2)) add(std::move(popup), 10)->showLevel();
}
