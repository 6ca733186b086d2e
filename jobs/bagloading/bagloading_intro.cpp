// The train button, pulsing once the job has started, and the intro a tap on it sets off:
// the train pulls in, the boy walks up and his bags slide in on the luggage cart.
#include "engine/timeline.h"
#include "framework/timeline_steps.h"
#include "jobs/bagloading/bagloading_scene.h"

using steps::loop;
using steps::once;

void GamePlaySceneBagloading::opening() {
  using namespace eng::act;
  eng::Timeline* root = rootTimeline();
  run(steps::timed({
      {1, call([=] { once(root, "TrainbtnAni"); })},
      {1.3333, call([=, this] {
         loop(root, "TrainbtnAni");
         trainButtonReady = true;
       })},
  }));
}

bool GamePlaySceneBagloading::jobTouchBegan(eng::Vec2 point) {
  if (!tapTrainButton(point)) pickUp(point);
  return true;
}

bool GamePlaySceneBagloading::tapTrainButton(eng::Vec2 point) {
  if (!trainButtonReady || !trainButton->bounds().contains(point)) return false;
  using namespace eng::act;
  eng::Timeline* root = rootTimeline();
  eng::Timeline* train = trainTimeline_;
  eng::Timeline* boy = action_[0];
  eng::Timeline* panel = panelTimeline_;
  root->stop();
  once(root, "TrainButtonWorking");
  run(steps::timed({
      {1.5, call([=, this] {
         once(train, "TrainComing");
         playEffect("sounds/train-sound.mp3");
       })},
      {2.5, call([=] {
         once(boy, "Walking");
         once(root, "BoyCome");
       })},
      {1, call([=] {
         loop(boy, "Normalexp");
         once(panel, "SlideCome0");
       })},
      {2.3333, call([this] { openBags(0); })},
  }));
  trainButtonReady = false;
  return true;
}
