// What follows a good landing in a trolley: the customer's joy, then the next request, the
// hand-over from the girl to the boy, or the end of the job.
#include <string>

#include "engine/particles.h"
#include "framework/names.h"
#include "jobs/shopping/shopping_scene.h"
#include "jobs/shopping/timeline_steps.h"

using framework::numbered;
using framework::random_sound;

void GamePlaySceneShopping::land(Customer& c, int k) {
  using namespace eng::act;
  using namespace shopping;
  c.goods->itemAvailable[k] = false;
  c.goods->itemDragging[k] = false;
  c.goods->settle(k);  // into the trolley, under its front
  handPointer->set_visible(false);
  busy = true;
  once(mainTimelines[0], numbered(c.dropAnimation, k));
  playEffect(random_sound("sounds/ShoppingDrag/", 2));
  bool last = k == kItems - 1;
  eng::Timeline* character = c.character;
  // clang-format off
  run(seq(
      wait(1), call([=, this] {
        playEffect(random_sound("sounds/ShoppingExp/", 5));
        once(character, "exp");
      }),
      wait(2), call([=, this, &c] {
        endBurst->restart();
        if (last) return;
        busy = false;
        c.star->set_position(c.goods->itemHome[k + 1]);
      }),
      !last ? askFor(c, k + 1) : c.isGirl ? handOver() : ending()));
  // clang-format on
}

// Also the end of the hand-over, which keeps touches refused until the boy's first good is
// offered.
eng::ActionPtr GamePlaySceneShopping::askFor(Customer& c, int item) {
  using namespace eng::act;
  using namespace shopping;
  eng::Timeline* character = c.character;
  eng::Timeline* bubble = c.bubble;
  std::string come = numbered("PopCome", item), out = numbered("PopOut", item);
  // clang-format off
  return seq(
      wait(1),   call([=] { once(bubble, come); once(character, "PopUp0"); }),
      wait(0.5), call([=] { loop(character, "PopUp1"); }),
      wait(2),   call([=] { character->stop(); once(character, "PopUp2"); once(bubble, out); }),
      wait(1),   call([=, this, &c] { offer(c, item); }));
  // clang-format on
}

void GamePlaySceneShopping::offer(Customer& c, int item) {
  busy = false;
  c.star->set_visible(true);
  c.goods->itemAvailable[item] = true;
}

eng::ActionPtr GamePlaySceneShopping::handOver() {
  using namespace eng::act;
  using namespace shopping;
  eng::Timeline* mainA = mainTimelines[0];
  eng::Timeline* girlB = girlB_;
  eng::Timeline* boyB = boyB_;
  // clang-format off
  return seq(
      wait(2),   call([=] { once(mainA, "RemoveGirl"); walk(girlB); }),
      wait(2),   call([=] { once(mainA, "BoyCome"); }),
      wait(0.5), call([=] { walk(boyB); }),
      wait(1.5), call([=] { standStill(boyB); }),
      askFor(boy_, 0));
  // clang-format on
}

eng::ActionPtr GamePlaySceneShopping::ending() {
  using namespace eng::act;
  using namespace shopping;
  eng::Timeline* mainA = mainTimelines[0];
  eng::Timeline* boyB = boyB_;
  // clang-format off
  return seq(
      wait(2), call([=] { once(mainA, "RemoveBoy"); walk(boyB); }),
      wait(3), call([this] { runCompletion(); }));
  // clang-format on
}
