/*
 * Routes touches and back keys to listeners tied to nodes. begin() asks touch listeners from the
 * front of the draw order backwards and keeps the ids of those that accept in claimed_; move() and
 * finish() serve only these, and finish() empties the list. Handlers may add or remove listeners
 * while input is delivered, so the loops work on copies and look each touch listener up again by
 * id.
 */
#include "engine/touch.h"

#include <algorithm>

#include "engine/director.h"
#include "engine/trace.h"

namespace eng {

bool Touches::live(const NodeRef& n) const {
  Node* node = n.get();
  return node && node->running();
}

Touches::Id Touches::add(Node& node, TouchHandlers handlers) {
  touch_.push_back({++next_, node.ref(), std::move(handlers)});
  return next_;
}

Touches::Id Touches::add_back_key(Node& node, std::function<void()> fn) {
  back_.push_back({++next_, node.ref(), std::move(fn)});
  return next_;
}

Touches::Id Touches::add_accelerometer(Node& node, std::function<void(Vec2)> fn) {
  accel_.push_back({++next_, node.ref(), std::move(fn)});
  return next_;
}

void Touches::remove(Id id) {
  // One counter numbers all three lists, so an id matches in at most one of them.
  std::erase_if(touch_, [id](auto& l) { return l.id == id; });
  std::erase_if(back_, [id](auto& l) { return l.id == id; });
  std::erase_if(accel_, [id](auto& l) { return l.id == id; });
}

void Touches::remove_all() {
  touch_.clear();
  back_.clear();
  accel_.clear();
  claimed_.clear();
}

Touches::Listener* Touches::find(Id id) {
  auto it = std::find_if(touch_.begin(), touch_.end(), [id](auto& l) { return l.id == id; });
  return it == touch_.end() ? nullptr : &*it;
}

void Touches::begin(Vec2 p) {
  if (observer_) observer_(Input::began, p);
  trace("touch", {{"phase", std::string("began")}, {"x", double{p.x}}, {"y", double{p.y}}});
  last_ = p;
  claimed_.clear();
  // No new touch reaches a scene while the screen fades between scenes.
  if (!director_ || director_->in_transition() || !director_->scene()) return;
  std::erase_if(touch_, [](auto& l) { return !l.node; });
  auto order = Director::draw_order(director_->scene());
  auto rank = [&](const Listener& l) {
    auto it = std::find(order.begin(), order.end(), l.node.get());
    // A higher rank is drawn later and so lies further in front; -1 marks a node that is not in
    // the draw order, which is skipped below.
    return it == order.end() ? -1 : static_cast<long>(it - order.begin());
  };
  std::vector<std::pair<long, Id>> queue;
  for (auto& l : touch_)
    if (live(l.node)) queue.push_back({rank(l), l.id});
  // Stable, so listeners on the same node are asked in the order they were added.
  std::stable_sort(queue.begin(), queue.end(), [](auto& a, auto& b) { return a.first > b.first; });
  for (auto& [r, id] : queue) {
    if (r < 0) continue;
    Listener* l = find(id);  // an earlier handler may have removed it
    if (!l || !l->h.began || !live(l->node)) continue;
    bool swallow = l->h.swallow;
    // Copied because the handler may remove its own listener, which would destroy the function
    // while it runs.
    auto began = l->h.began;
    if (!began(p)) continue;
    claimed_.push_back(id);
    if (swallow) break;
  }
}

void Touches::move(Vec2 p) {
  if (observer_) observer_(Input::moved, p);
  trace("touch", {{"phase", std::string("moved")}, {"x", double{p.x}}, {"y", double{p.y}}});
  last_ = p;
  // Iterates over a copy, since a handler may change claimed_, for instance through remove_all().
  for (Id id : std::vector<Id>(claimed_)) {
    Listener* l = find(id);
    if (l && l->h.moved && live(l->node)) {
      auto moved = l->h.moved;
      moved(p);
    }
  }
}

void Touches::finish(Vec2 p, bool cancelled) {
  if (observer_) observer_(cancelled ? Input::cancelled : Input::ended, p);
  trace("touch", {{"phase", std::string(cancelled ? "cancelled" : "ended")},
                  {"x", double{p.x}},
                  {"y", double{p.y}}});
  last_ = p;
  // The claims are taken out before any handler runs, so a touch begun inside one keeps its own.
  auto ids = std::move(claimed_);
  claimed_.clear();
  for (Id id : ids) {
    Listener* l = find(id);
    if (!l || !live(l->node)) continue;
    auto fn = cancelled ? l->h.cancelled : l->h.ended;
    if (fn) fn(p);
  }
}

void Touches::end(Vec2 p) {
  finish(p, false);
}
void Touches::cancel(Vec2 p) {
  finish(p, true);
}

void Touches::back_key() {
  if (observer_) observer_(Input::back, last_);
  // The owner registered last (the dialog on top) handles it.
  auto listeners = back_;
  // Walks a copy, so the callback may remove itself. If the last of three owners is not running,
  // the second gets the key, and the first hears nothing.
  for (auto it = listeners.rbegin(); it != listeners.rend(); ++it) {
    if (!live(it->node)) continue;
    it->fn();
    break;
  }
}

}  // namespace eng
