// Picking the requested good up, holding it and dropping it into the customer's trolley, or
// letting it go elsewhere.
#include "engine/action.h"
#include "framework/drag_items.h"
#include "jobs/shopping/shopping_scene.h"

bool GamePlaySceneShopping::jobTouchBegan(eng::Vec2 point) {
  for (int i = 0; i < kItems; ++i)
    if (pickUp(girl_, i, point) || pickUp(boy_, i, point)) break;
  return true;
}

bool GamePlaySceneShopping::pickUp(Customer& c, int i, eng::Vec2 point) {
  if (!c.goods->itemAvailable[i] || !c.goods->items[i]->bounds().contains(point)) return false;
  c.star->set_visible(false);
  handPointer->set_visible(true);
  c.goods->take(i);
  // over the other customer's goods too
  c.goods->items[i]->set_z_order(framework::raisedZ(goodsZ_));
  return true;
}

void GamePlaySceneShopping::jobTouchMoved(eng::Vec2 point) {
  hold(girl_, point);
  hold(boy_, point);
}

void GamePlaySceneShopping::hold(Customer& c, eng::Vec2 point) {
  int k = c.goods->selectedItem;
  if (!c.goods->itemDragging[k]) return;
  c.goods->items[k]->set_position(point);
  if (c.trolley->bounds().contains(point)) land(c, k);
}

void GamePlaySceneShopping::jobTouchEnded(eng::Vec2) {
  letGo(boy_);
  letGo(girl_);
}

void GamePlaySceneShopping::letGo(Customer& c) {
  int k = c.goods->selectedItem;
  if (!c.goods->itemDragging[k]) return;
  // Like the common snap-back, but the sounds play on: the shop's release leaves them alone.
  busy = true;
  handPointer->set_visible(false);
  c.goods->itemDragging[k] = false;
  framework::DragItems* goods = c.goods;
  goods->items[k]->run(eng::act::seq(eng::act::move_to(0.3, goods->itemHome[k]),
                                     eng::act::call([goods, k] { goods->settle(k); })));
  eng::Node* star = c.star;
  run(eng::act::seq(eng::act::wait(0.5), eng::act::call([this, star] {
                      star->set_visible(true);
                      busy = false;
                    })));
}
