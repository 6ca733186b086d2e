// The opening: two passengers walk up to the shop, think of what they need and walk in; then
// the girl comes with her trolley and asks for her first good.
#include "engine/particles.h"
#include "jobs/shopping/shopping_scene.h"
#include "jobs/shopping/timeline_steps.h"

// Queues the whole opening as one sequence and returns at once. The delays add up to 21 seconds;
// askFor() then takes another 4.5 before the first good can be taken.
void GamePlaySceneShopping::opening() {
  using namespace eng::act;
  using namespace shopping;
  // The timelines are copied into locals so that the steps can capture the pointers by value; they
  // run long after this method has returned.
  eng::Timeline* back = backTimeline_;
  eng::Timeline* pass1 = passengerB_[0];
  eng::Timeline* pass2 = passengerB_[1];
  eng::Timeline* mainA = mainTimeline();
  eng::Timeline* girlB = girlB_;
  run(steps::timed(
      {
          {1, call([=] {
             once(back, "PassangeCome");
             walk(pass1);
             walk(pass2);
           })},
          {3, call([=] {
             standStill(pass1);
             standStill(pass2);
           })},
          {0.5, call([=] {
             once(back, "PopUpCome0");
             once(pass2, "PopUp0");
           })},
          {0.5, call([=, this] {
             playEffect("sounds/popup1.mp3");
             loop(pass2, "PopUp1");
           })},
          {4.5, call([=] {
             // The thinking pose loops until it is stopped, here 4.5 seconds after it began, and
             // only then can the closing clip play. The second passenger thinks first, the first
             // one after him.
             pass2->stop();
             once(pass2, "PopUp2");
             once(back, "PopUpOut0");
           })},
          {1, call([=] {
             once(back, "PopUpCome1");
             once(pass1, "PopUp0");
           })},
          {0.5, call([=, this] {
             playEffect("sounds/popup2.mp3");
             loop(pass1, "PopUp1");
           })},
          {2, call([=] {
             pass1->stop();
             once(pass1, "PopUp2");
             once(back, "PopUpOut1");
           })},
          {1, call([=] {
             once(back, "PassangeOut");
             walk(pass1);
             walk(pass2);
           })},
          {3, call([this] {
             // Hidden only three seconds after the passengers start to leave, so that their walk
             // is seen before the panel goes.
             backPanel->set_visible(false);
             endBurst->restart();
           })},
          {2, call([=] { once(mainA, "GirlCome"); })},
          {0.5, call([=] { walk(girlB); })},
          {1.5, call([=] { standStill(girlB); })},
      },
      askFor(girl_, 0)));
}
