// What follows a good landing in a trolley: the customer's joy, then the next request, the
// hand-over from the girl to the boy, or the end of the job.
#include <string>

#include "engine/particles.h"
#include "framework/names.h"
#include "jobs/shopping/shopping_scene.h"
#include "jobs/shopping/timeline_steps.h"

using framework::numbered;
using framework::random_sound;

// The customer is captured by reference in steps that run seconds later, so it must be one of the
// scene's own members, girl_ or boy_, and never a temporary.
void GamePlaySceneShopping::land(Customer& c, int k) {
  using namespace eng::act;
  using namespace shopping;
  c.goods->itemAvailable[k] = false;
  c.goods->itemDragging[k] = false;
  c.goods->settle(k);  // into the trolley, under its front
  handPointer->set_visible(false);
  busy = true;
  once(mainTimeline(), numbered(c.dropAnimation, k));
  playEffect(random_sound("sounds/ShoppingDrag/", 2));
  bool last = k == kItems - 1;
  eng::Timeline* character = c.character;
  // The joy takes 1 + 2 = 3 seconds, then the one sequence chosen at the end follows. With seven
  // goods, k = 6 is the last: the girl's leads to the boy, the boy's to the end.
  run(steps::timed(
      {
          {1, call([=, this] {
             playEffect(random_sound("sounds/ShoppingExp/", 5));
             once(character, "exp");
           })},
          {2, call([=, this, &c] {
             endBurst->restart();
             // Leaves busy set through the hand-over or the ending, and keeps k + 1 from running
             // past the last good.
             if (last) return;
             busy = false;
             // The star has been hidden since the good was picked up, so it moves unseen and
             // appears in its new place when offer() shows it.
             c.star->set_position(c.goods->itemHome[k + 1]);
           })},
      },
      !last      ? askFor(c, k + 1)
      : c.isGirl ? handOver()
                 : ending()));
}

// Also the end of the hand-over, which keeps touches refused until the boy's first good is
// offered.
eng::ActionPtr GamePlaySceneShopping::askFor(Customer& c, int item) {
  using namespace eng::act;
  using namespace shopping;
  eng::Timeline* character = c.character;
  eng::Timeline* bubble = c.bubble;
  std::string come = numbered("PopCome", item), out = numbered("PopOut", item);
  // Builds the steps without starting them; the caller chains them to its own. The good is offered
  // 1 + 0.5 + 2 + 1 = 4.5 seconds after they begin, once the bubble has been told to close.
  return steps::timed({
      {1, call([=] {
         once(bubble, come);
         once(character, "PopUp0");
       })},
      {0.5, call([=] { loop(character, "PopUp1"); })},
      {2, call([=] {
         character->stop();
         once(character, "PopUp2");
         once(bubble, out);
       })},
      {1, call([=, this, &c] { offer(c, item); })},
  });
}

// Makes this one good available; pickUp() refuses those not yet asked for. For good 0 the star is
// still where the scene file put it, since land() moves it only for later goods.
void GamePlaySceneShopping::offer(Customer& c, int item) {
  busy = false;
  c.star->set_visible(true);
  c.goods->itemAvailable[item] = true;
}

eng::ActionPtr GamePlaySceneShopping::handOver() {
  using namespace eng::act;
  using namespace shopping;
  eng::Timeline* mainA = mainTimeline();
  eng::Timeline* girlB = girlB_;
  eng::Timeline* boyB = boyB_;
  // The boy stands still after 2 + 2 + 0.5 + 1.5 = 6 seconds. His walk is started half a second
  // after his entrance and stopped by hand, because it loops.
  return steps::timed(
      {
          {2, call([=] {
             once(mainA, "RemoveGirl");
             walk(girlB);
           })},
          {2, call([=] { once(mainA, "BoyCome"); })},
          {0.5, call([=] { walk(boyB); })},
          {1.5, call([=] { standStill(boyB); })},
      },
      askFor(boy_, 0));
}

// Completion starts five seconds after the joy ends, leaving the boy three seconds to walk off.
// Nothing here clears busy.
eng::ActionPtr GamePlaySceneShopping::ending() {
  using namespace eng::act;
  using namespace shopping;
  eng::Timeline* mainA = mainTimeline();
  eng::Timeline* boyB = boyB_;
  return steps::timed({
      {2, call([=] {
         once(mainA, "RemoveBoy");
         walk(boyB);
       })},
      {3, call([this] { runCompletion(); })},
  });
}
