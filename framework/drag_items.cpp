/*
 * Keeps a set of draggable items in parallel vectors, where one index names the same item in each.
 * A drag starts in pickUp or take, is followed by hold, and ends either there on landing or in
 * letGo. After letGo, settle puts the item back at its resting z.
 */
#include "framework/drag_items.h"

#include <algorithm>

#include "engine/assert.h"
#include "engine/node.h"

namespace framework {

int raisedZ(const std::vector<int>& restingZ) {
  // Resting heights 2, 5 and 3 give 6.
  return restingZ.empty() ? 0 : *std::max_element(restingZ.begin(), restingZ.end()) + 1;
}

int DragItems::add(eng::Node* item, eng::Node* target) {
  items.push_back(item);
  targets.push_back(target);
  itemHome.push_back(item->position());
  itemAvailable.push_back(false);
  itemDragging.push_back(false);
  itemZ.push_back(item->z_order());
  return size() - 1;
}

int DragItems::pickUp(eng::Vec2 p) {
  for (int k = 0; k < size(); ++k) {
    if (!itemAvailable[k] || !items[k]->bounds().contains(p)) continue;
    take(k);
    return k;
  }
  return -1;
}

void DragItems::take(int k) {
  selectedItem = k;
  itemDragging[k] = true;
  items[k]->set_z_order(raisedZ(itemZ));
}

int DragItems::held() const {
  int k = selectedItem;
  // selectedItem starts at 0 and keeps its value after a release, so the dragging flag decides
  // whether the item is really held.
  return k >= 0 && k < size() && itemDragging[k] ? k : -1;
}

int DragItems::hold(eng::Vec2 p, Landing how) {
  int k = held();
  if (k < 0) return -1;
  items[k]->set_position(p);
  eng::Node* target = targets[k];
  // An item without a target still follows the finger but cannot land.
  if (!target) return -1;
  bool landed = how == Landing::FingerInTarget ? target->bounds().contains(p)
                                               : items[k]->bounds().intersects(target->bounds());
  if (!landed) return -1;
  itemAvailable[k] = false;
  itemDragging[k] = false;
  return k;
}

int DragItems::letGo() {
  int k = held();
  if (k >= 0) itemDragging[k] = false;
  return k;
}

void DragItems::settle(int k) {
  ENG_ASSERT(k >= 0 && k < size());
  items[k]->set_z_order(itemZ[k]);
}

}  // namespace framework
