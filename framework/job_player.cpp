/*
 * Turns a player's gestures into a queue of small closures, each of which passes at most one touch
 * event to the engine when play_one runs it. Filling the queue touches nothing yet. The other
 * functions report which nodes a job offers or holds and whether a node can be seen.
 */
#include "framework/job_player.h"

#include <utility>

#include "engine/engine.h"
#include "engine/node.h"

namespace framework {

eng::Vec2 centre(eng::Node* n) {
  return n->world_bounds().center();
}

bool seen(const eng::Node* n) {
  // Opacity is asked of the node alone, while visibility and scale are checked on it and on each
  // ancestor up to the root.
  if (!n || n->displayed_opacity() == 0) return false;
  for (; n; n = n->parent())
    if (!n->visible() || n->scale_x() == 0 || n->scale_y() == 0) return false;
  return true;
}

void offer_pictures(Offers& offers, eng::Node* panel, std::initializer_list<const char*> names) {
  if (!panel) return;
  for (const char* name : names)
    if (eng::Node* picture = panel->find(name)) offers.push_back({picture, Offer::Kind::panel});
}

void Gestures::down(eng::Vec2 p) {
  events_.push_back([p](eng::Engine& e) { e.touches().begin(p); });
}

void Gestures::up(eng::Vec2 p) {
  events_.push_back([p](eng::Engine& e) { e.touches().end(p); });
}

void Gestures::tap(eng::Vec2 p) {
  down(p);
  up(p);
}

void Gestures::move_to(eng::Vec2 from, eng::Vec2 to, int frames) {
  for (int k = 1; k <= frames; ++k) {
    // Counting from 1 skips the start, where the finger already is: from x 0 to 150 in 15 frames
    // gives 10, 20 and so on, ending at 150.
    eng::Vec2 at = from + (to - from) * (float(k) / float(frames));
    events_.push_back([at](eng::Engine& e) { e.touches().move(at); });
  }
}

void Gestures::drag(eng::Vec2 from, eng::Vec2 to, int frames) {
  down(from);
  move_to(from, to, frames);
  up(to);
}

void Gestures::scrub(eng::Vec2 p, int moves) {
  for (int k = 0; k < moves; ++k) {
    // Around x 100 this gives 102, 98, 102 and so on. No down or up is queued, so the caller adds
    // them.
    eng::Vec2 at = p + eng::Vec2{k % 2 == 0 ? 2.0f : -2.0f, 0};
    events_.push_back([at](eng::Engine& e) { e.touches().move(at); });
  }
}

void Gestures::pause(int frames) {
  for (int k = 0; k < frames; ++k) events_.push_back([](eng::Engine&) {});
}

bool Gestures::play_one(eng::Engine& engine) {
  if (events_.empty()) return false;
  auto event = std::move(events_.front());
  events_.pop_front();
  event(engine);
  return true;
}

void offer_items(Offers& offers, const DragItems& items) {
  for (int k = 0; k < items.size(); ++k) {
    if (!items.itemAvailable[size_t(k)]) continue;
    offers.push_back({items.items[size_t(k)]});
    if (items.targets[size_t(k)]) offers.push_back({items.targets[size_t(k)]});
  }
}

void add_held(std::vector<Held>& held, const DragItems& items) {
  int k = items.held();
  if (k < 0) return;
  Held h{items.items[size_t(k)], {}};
  // The fellows include items that are not offered or have already landed.
  for (eng::Node* n : items.items)
    if (n != h.item) h.fellows.push_back(n);
  held.push_back(std::move(h));
}

}  // namespace framework
