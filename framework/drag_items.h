#pragma once
// Items a job offers to be dragged onto their own targets: which are offered, which one the
// finger holds, where each flies home to. The job keeps its own order, its landing test and
// its reactions; a let-go item goes back through the skeleton's snapBack. A held item is drawn
// over its fellows, so no other piece hides it as it passes; a landed one stays drawn so.
#include <vector>

#include "engine/geometry.h"

namespace eng {
class Node;
}

namespace framework {

// How a held item finds its target.
enum class Landing {
  FingerInTarget,  // the finger is inside the target's box
  BoxOverlap,      // the item's box meets the target's box, wherever the finger is
};

// The local z a held item is drawn at: one above the highest its fellows rest at.
int raisedZ(const std::vector<int>& restingZ);

struct DragItems {
  std::vector<eng::Node*> items;
  std::vector<eng::Node*> targets;  // per item; null where an item has none (yet)
  std::vector<eng::Vec2> itemHome;
  std::vector<bool> itemAvailable, itemDragging;
  std::vector<int> itemZ;  // the local z each item rests at
  int selectedItem = 0;

  // Adds an item, not offered, whose home is where it stands now; returns its index.
  int add(eng::Node* item, eng::Node* target = nullptr);
  int size() const { return int(items.size()); }

  // The first offered item whose box holds the point becomes the held one, raised over the
  // others: its index, or -1.
  int pickUp(eng::Vec2 p);
  // Item k becomes the held one, raised over the others, where the job made its own hit test.
  void take(int k);
  // The index of the held item, or -1.
  int held() const;
  // Moves the held item to the finger. When it reaches its target by `how` it is neither
  // offered nor held any more and its index is returned; otherwise -1.
  int hold(eng::Vec2 p, Landing how);
  // Lets the held item go (it stays offered): its index, or -1 when none was held.
  int letGo();
  // Item k back at its resting z, once a let-go item is home again.
  void settle(int k);
};

}  // namespace framework
