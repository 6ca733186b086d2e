/*
 * Builds the shopping job on the common job skeleton: it hands over the job's settings, then finds
 * the nodes of the loaded scene and ties timelines to them. Setting up gathers what belongs to the
 * girl and to the boy into two customer records, so that dragging, asking and landing share one
 * code for both. Those records hold plain pointers to the scene's own members and nodes, so they
 * are filled after the nodes are found and before the opening uses them. The hand pointer is added
 * in a separate step, which must also come before a good can be picked up.
 */
#include "jobs/shopping/shopping_scene.h"

#include <string>

#include "engine/timeline.h"
#include "framework/create.h"
#include "framework/names.h"
#include "framework/navigation.h"
#include "framework/timeline_steps.h"

namespace {

// The shopping job's values of the skeleton.
JobValues shoppingValues() {
  // The job's number is given twice, here and to next_job_after(); the two must change together or
  // the wrong job would follow.
  return {
      .number = 2,
      .sceneFile = "shopping.csb",
      .startSound = "sounds/Shoppingstart.mp3",
      .nextAt = {180, 550},
      .homeAt = {40, 550},
      .soundAt = {110, 550},
      .nextJob = framework::next_job_after(2),
      .homePointer = 2,
      .homeScene = framework::selection_scene(),
      .mainTimelines = 2,  // main A plays everything; main B stays paused
      .asksForInterstitial = true,
      .soundBeforeParticle = true,
  };
}

}  // namespace

using framework::numbered;
using steps::paused;

GamePlaySceneShopping::GamePlaySceneShopping() : JobScene(shoppingValues()) {}

std::unique_ptr<eng::Scene> GamePlaySceneShopping::createScene() {
  return framework::job_scene<GamePlaySceneShopping>(kLabel);
}

std::unique_ptr<GamePlaySceneShopping> GamePlaySceneShopping::create(eng::PhysicsWorld* world) {
  return framework::create<GamePlaySceneShopping>(world);
}

void GamePlaySceneShopping::setUpJob() {
  backPanel = rootNode->lookup("BackBg");
  backTimeline_ = paused(backPanel, "shoppingBack.csb");
  backPanel->set_visible(true);
  for (int n = 1; n <= 2; ++n) {
    auto* pass = passengers[n - 1] = backPanel->lookup(numbered("Pass", n));
    std::string file = numbered("shoppingpass", n) + ".csb";
    // Two timelines from one file drive the same passenger: A breathes without end, while B walks
    // and thinks. Stopping or holding B therefore leaves the breathing alone.
    passengerA_[n - 1] = paused(pass, file);
    passengerB_[n - 1] = paused(pass, file);
    passengerA_[n - 1]->play("Breathing", true);
  }
  // The nodes count from 0 but their files from 1: Ch0 uses shoppingCh1, Ch1 uses shoppingCh2.
  girl = rootNode->lookup(numbered("Ch", 0));
  girlA_ = paused(girl, "shoppingCh1.csb");
  girlB_ = paused(girl, "shoppingCh1.csb");
  girlA_->play("Breathing", true);
  boy = rootNode->lookup(numbered("Ch", 1));
  boyA_ = paused(boy, "shoppingCh2.csb");
  boyB_ = paused(boy, "shoppingCh2.csb");
  boyA_->play("Breathing", true);
  boyBubble = rootNode->lookup("BoyPopUpBg");
  boyBubbleTimeline_ = paused(boyBubble, "shoppingBoyPop.csb");
  girlBubble = rootNode->lookup("GirlPopUpBg");
  girlBubbleTimeline_ = paused(girlBubble, "shoppingGirlPop.csb");
  for (int i = 0; i < kItems; ++i) {
    // The scene's goods count from 1 and the arrays from 0, so girlitem1 is good 0. The drop and
    // bubble clips are numbered by the array's index.
    girlGoods.add(rootNode->lookup(numbered("girlitem", i + 1)));
    boyGoods.add(rootNode->lookup(numbered("boyitem", i + 1)));
    // Reads the order just stored by add(), so it must follow it. Both customers' goods go into
    // one list, from which pickUp() gets an order above them all.
    goodsZ_.push_back(girlGoods.itemZ.back());
    goodsZ_.push_back(boyGoods.itemZ.back());
  }
  boyTrolley = rootNode->lookup("Boytrollyfront");
  girlTrolley = rootNode->lookup("trollyfront");
  boyStar = rootNode->lookup("boystar");
  girlStar = rootNode->lookup("girlstar");
  // The values follow the order of Customer's fields. The last one marks the girl and decides
  // whether her last good leads to the hand-over or to the ending.
  girl_ = {&girlGoods, girlTrolley, girlStar, girlB_, girlBubbleTimeline_, "girlitemDrop", true};
  boy_ = {&boyGoods, boyTrolley, boyStar, boyB_, boyBubbleTimeline_, "BoyitemDrop", false};
  // A star pulses so that the good to take catches the eye.
  using namespace eng::act;
  for (auto* star : {boyStar, girlStar})
    star->run(forever(seq(eased(eng::Easing::SineInOut, scale_to(0.5, 1.15f)),
                          eased(eng::Easing::SineInOut, scale_to(0.5, 1.0f)))));
}

void GamePlaySceneShopping::addExtrasAfterCompletionParticle() {
  // pickUp() and land() use this node without testing it.
  handPointer = rootNode->lookup("HandPointer");
  handTimeline_ = paused(handPointer, "HandPointer.csb");
  handPointer->set_visible(false);
  handTimeline_->play("HandPointerAni", true);
}

void GamePlaySceneShopping::openLevelUp() {
  framework::open_popup(*this, framework::PopupButtons::All);
}
