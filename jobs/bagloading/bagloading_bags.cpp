// The bags on the cart: a traveller's five are offered together, picked up with a finger,
// land the moment the finger reaches their own open target in the train, and fly back to the
// cart when let go anywhere else.
#include "engine/particles.h"
#include "engine/timeline.h"
#include "framework/names.h"
#include "framework/timeline_steps.h"
#include "jobs/bagloading/bagloading_scene.h"

using framework::numbered;
using framework::random_sound;
using steps::loop;
using steps::once;

// Bags are numbered in fives by traveller: 0 to 4, 5 to 9 and 10 to 14. For traveller 2, first is
// 10 and the loop covers 10 to 14.
void GamePlaySceneBagloading::openBags(int traveller) {
  if (traveller == 0) playPutting();
  if (traveller == 1) loop(action_[1], "Normalexp");
  if (traveller == 2) loop(action_[2], "Expression");
  int first = traveller * 5;
  for (int k = first; k < first + 5; ++k) {
    bags.itemHome[k] = bags.items[k]->position();  // the cart has slid in by now
    bags.itemAvailable[k] = true;
  }
  // Scale 1 opens a target and 0 closes it. Fewer than five open here for each traveller.
  if (traveller == 0) setTargets({}, {0, 1, 2});
  if (traveller == 1) setTargets({}, {5});
  if (traveller == 2) setTargets({}, {10, 11});
  if (traveller > 0) busy = false;
  // This waiting loop is what picking up a bag stops and letting it go starts again.
  loop(panelTimeline_, numbered("itemAni", traveller));
}

// Closing comes before opening, so an index in both lists ends up open.
void GamePlaySceneBagloading::setTargets(std::initializer_list<int> off,
                                         std::initializer_list<int> on) {
  for (int k : off) bags.targets[k]->set_scale(0);
  for (int k : on) bags.targets[k]->set_scale(1);
}

// True for an empty list.
bool GamePlaySceneBagloading::allPlaced(std::initializer_list<int> ks) const {
  for (int k : ks)
    if (!itemPlaced[k]) return false;
  return true;
}

void GamePlaySceneBagloading::playPutting() {
  playEffect(random_sound("sounds/BagPutting/", 11));
}

void GamePlaySceneBagloading::pickUp(eng::Vec2 point) {
  int k = bags.pickUp(point);
  if (k < 0) return;
  playEffect("sounds/selection.mp3");
  panelTimeline_->stop();
  once(panelTimeline_, numbered("itemEmpty", group(k)));
}

// Landing happens during the move itself, without waiting for the finger to lift.
void GamePlaySceneBagloading::jobTouchMoved(eng::Vec2 point) {
  int k = bags.hold(point, framework::Landing::FingerInTarget);
  if (k >= 0) land(k);
}

// The star is moved before it restarts, so the burst begins at the target. The dragged bag is
// hidden and its loaded counterpart shown in its stead. The bag is marked placed before the
// traveller reacts, so allPlaced already counts it by then.
void GamePlaySceneBagloading::land(int k) {
  busy = true;
  star->set_position(bags.targets[k]->position());
  star->restart();
  bags.items[k]->set_visible(false);
  loadedBags[k]->set_opacity(255);
  itemPlaced[k] = true;
  playEffect(random_sound("sounds/BagDragging/", 3));
  if (group(k) == 0) boyReacts();
  if (group(k) == 1) girlReacts(k);
  if (group(k) == 2) driverReacts(k);
}

void GamePlaySceneBagloading::jobTouchEnded(eng::Vec2) {
  int k = bags.letGo();
  if (k < 0) return;
  eng::Timeline* panel = panelTimeline_;
  std::string waiting = numbered("itemAni", group(k));
  snapBack(bags, k, [=] { loop(panel, waiting); });
}
