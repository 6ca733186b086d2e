/*
 * Links nodes into a tree, combines transforms, opacity and colour along the chain of parents, and
 * steps a node's actions, schedules and components. Changes made inside a callback are deferred so
 * that running code keeps its objects: a removed node waits for collect_removed, and an action
 * stopped during a step is flagged and erased when the step ends. Actions started after
 * begin_frame are marked fresh and begin in start_actions_of_frame. The waiting lists are statics
 * without a lock, so nodes must stay on one thread.
 */
#include "engine/node.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <numbers>

#include "engine/timing.h"
#include "engine/trace.h"

namespace eng {
namespace {

// Shared by all parents, so a node added again gets a higher number and sorts after siblings of
// the same z.
uint64_t next_arrival = 0;

// Nodes detached during a frame; destroyed by collect_removed().
std::vector<std::unique_ptr<Node>>& removed_nodes() {
  static std::vector<std::unique_ptr<Node>> nodes;
  return nodes;
}

// Set while the director steps its scenes; nodes given actions then wait in fresh_nodes.
bool frame_in_progress = false;

std::vector<NodeRef>& fresh_nodes() {
  static std::vector<NodeRef> nodes;
  return nodes;
}

}  // namespace

Node::Node() : life_(std::make_shared<Node*>(this)) {}

// NodeRefs share this cell and keep it alive after the node. It is cleared before the members go,
// so refs to this node are null while its children are destroyed.
Node::~Node() {
  *life_ = nullptr;
}

void Node::report_missing(std::string_view name) const {
  report_error("node \"" + std::string(name) + "\" not found under \"" + name_ +
               "\"; using an empty stand-in");
}

NodeRef Node::ref() {
  return NodeRef(life_);
}

Node* Node::add_child(std::unique_ptr<Node> child, int z) {
  Node* raw = child.get();
  raw->parent_ = this;
  raw->z_ = z;
  raw->arrival_ = ++next_arrival;
  children_.push_back(std::move(child));
  if (running_) raw->enter();
  if (finished_) raw->enter_finished();
  return raw;
}

void Node::remove_from_parent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(),
                         [this](const std::unique_ptr<Node>& c) { return c.get() == this; });
  if (it == siblings.end()) return;
  // Moved out of its slot first: the erase would otherwise destroy the node this method is running
  // on.
  std::unique_ptr<Node> self = std::move(*it);
  siblings.erase(it);
  parent_ = nullptr;
  if (running_) exit();
  removed_nodes().push_back(std::move(self));
}

void Node::remove_all_children() {
  while (!children_.empty()) children_.back()->remove_from_parent();
}

void Node::collect_removed() {
  // Destroying a node may remove others (from destructors); keep going until none are left.
  while (!removed_nodes().empty()) {
    // The batch dies at the end of the pass; destructors that remove more nodes append to the
    // shared list, not to the vector being destroyed.
    auto batch = std::move(removed_nodes());
    removed_nodes().clear();
  }
}

void Node::release_later(std::unique_ptr<Node> node) {
  removed_nodes().push_back(std::move(node));
}

// Returns a snapshot, so a walk over it survives changes to children_. The (z, arrival) pairs (0,
// 5), (0, 3), (-1, 9) come out as (-1, 9), (0, 3), (0, 5).
std::vector<Node*> Node::sorted_children() const {
  std::vector<Node*> v;
  v.reserve(children_.size());
  for (auto& c : children_) v.push_back(c.get());
  std::stable_sort(v.begin(), v.end(), [](Node* a, Node* b) {
    return a->z_ != b->z_ ? a->z_ < b->z_ : a->arrival_ < b->arrival_;
  });
  return v;
}

Node* Node::child(std::string_view name) const {
  for (auto& c : children_)
    if (c->name_ == name) return c.get();
  return nullptr;
}

Node* Node::find(std::string_view name) const {
  std::deque<const Node*> queue{this};
  while (!queue.empty()) {
    const Node* n = queue.front();
    queue.pop_front();
    for (auto& c : n->children_) {
      if (c->name_ == name) return c.get();
      queue.push_back(c.get());
    }
  }
  return nullptr;
}

uint8_t Node::displayed_opacity() const {
  unsigned o = opacity_;
  for (Node* p = parent_; p; p = p->parent_) o = o * p->opacity_ / 255;
  return static_cast<uint8_t>(o);
}

Color3 Node::displayed_color() const {
  unsigned r = color_.r, g = color_.g, b = color_.b;
  for (Node* p = parent_; p; p = p->parent_) {
    r = r * p->color_.r / 255, g = g * p->color_.g / 255, b = b * p->color_.b / 255;
  }
  return {uint8_t(r), uint8_t(g), uint8_t(b)};
}

// Puts the anchor point at the position. A 100 x 50 node with anchor (0.5, 0.5), scale 2 and
// position (200, 100) has ax = 50 and ay = 25, so tx = 200 - 100 = 100 and ty = 100 - 50 = 50. The
// angle is negated because rotation_ is clockwise.
Affine Node::to_parent() const {
  // translate(position) * rotate(clockwise) * scale * translate(-anchor in points)
  float rad = -rotation_ * std::numbers::pi_v<float> / 180.0f;
  float cs = std::cos(rad), sn = std::sin(rad);
  float ax = anchor_.x * size_.w, ay = anchor_.y * size_.h;
  Affine m{cs * scale_x_, sn * scale_x_, -sn * scale_y_, cs * scale_y_, 0, 0};
  m.tx = position_.x - (m.a * ax + m.c * ay);
  m.ty = position_.y - (m.b * ax + m.d * ay);
  return m;
}

Affine Node::to_world() const {
  Affine m = to_parent();
  for (Node* p = parent_; p; p = p->parent_) m = p->to_parent() * m;
  return m;
}

Rect Node::bounds() const {
  if (scale_x_ == 0 || scale_y_ == 0) return {position_, {}};
  return to_parent().bounds_of({{0, 0}, size_});
}

// Takes the box of the box from bounds(), so turns widen it twice: a unit square turned 45 degrees
// is 1.41 wide in its parent, and 2 wide here if the parent is turned 45 degrees too.
Rect Node::world_bounds() const {
  Rect local = bounds();
  if (!parent_) return local;
  if (local.empty()) return {parent_->to_world_point(local.origin), {}};
  return parent_->to_world().bounds_of(local);
}

void Node::run(ActionPtr action) {
  auto r = std::make_unique<Run>();
  r->action = std::move(action);
  if (frame_in_progress) {
    r->fresh = true;
    fresh_nodes().push_back(ref());
  }
  runs_.push_back(std::move(r));
}

void Node::begin_frame() {
  frame_in_progress = true;
}

void Node::start_actions_of_frame() {
  // A step that takes no time may start further actions; they begin in this frame too.
  while (!fresh_nodes().empty()) {
    auto batch = std::move(fresh_nodes());
    fresh_nodes().clear();
    for (NodeRef& n : batch)
      if (Node* node = n.get()) node->start_fresh_runs();
  }
  frame_in_progress = false;
}

void Node::start_fresh_runs() {
  // Off the running tree an action waits; it starts when it is first stepped there.
  if (!running_) {
    for (auto& r : runs_) r->fresh = false;
    return;
  }
  const bool outer = !stepping_;
  stepping_ = true;
  for (size_t i = 0; i < runs_.size(); ++i) {
    Run* r = runs_[i].get();
    if (!r->fresh || r->stopped) continue;
    r->fresh = false;
    current_ = r;
    r->started = true;
    r->action->start(*this);
    // Zero or more means the action is done; a negative result keeps it for the next step.
    if (r->action->step(*this, 0) >= 0) r->stopped = true;
    current_ = nullptr;
  }
  if (!outer) return;
  stepping_ = false;
  std::erase_if(runs_, [](auto& r) { return r->stopped; });
}

// During a step the calling action may still be on the stack, and clearing the list would destroy
// it there; flagged runs are erased when the step ends.
void Node::stop_all_actions() {
  if (stepping_) {
    for (auto& r : runs_) r->stopped = true;
  } else {
    runs_.clear();
  }
}

size_t Node::action_count() const {
  return std::count_if(runs_.begin(), runs_.end(), [](auto& r) { return !r->stopped; });
}

void Node::schedule(std::string key, double interval, std::function<void(double)> fn) {
  unschedule(key);
  schedules_.push_back({std::move(key), interval, 0, std::move(fn)});
}

// Emptying the function instead of erasing the entry keeps the indices of the loop in step()
// valid; step() erases it at its end.
void Node::unschedule(std::string_view key) {
  for (auto& s : schedules_)
    if (s.key == key) s.fn = nullptr;
}

void Node::step(double dt) {
  stepping_ = true;
  // Actions started during this frame take no time from it (see start_actions_of_frame), so
  // an action started from a call at time t runs from t, not a frame early.
  const size_t running = runs_.size();
  for (size_t i = 0; i < running; ++i) {
    Run* r = runs_[i].get();
    if (r->stopped || r->fresh) continue;
    current_ = r;
    if (!r->started) {
      r->started = true;
      r->action->start(*this);
    }
    if (r->action->step(*this, dt) >= 0) r->stopped = true;
    current_ = nullptr;
  }
  for (size_t i = 0; i < schedules_.size(); ++i) {
    if (!schedules_[i].fn || !running_) continue;
    // Makes at most one call a step and carries the rest over: at interval 0.5 and steps of 0.2,
    // the third step reaches 0.6, passes 0.5 to the callback and leaves 0.1.
    schedules_[i].elapsed += dt;
    if (schedules_[i].elapsed >= schedules_[i].interval - kTimeTolerance) {
      schedules_[i].elapsed -= schedules_[i].interval;
      auto fn = schedules_[i].fn;  // the callback may unschedule itself
      fn(schedules_[i].interval);
    }
  }
  for (size_t i = 0; i < components_.size(); ++i) components_[i]->step(*this, dt);
  tick(dt);
  stepping_ = false;
  std::erase_if(runs_, [](auto& r) { return r->stopped; });
  std::erase_if(schedules_, [](auto& s) { return !s.fn; });
}

// running_ is set before on_enter, so add_child enters a child added there at once and the loop
// skips it. The parent_ test passes over children that a callback has removed.
void Node::enter() {
  running_ = true;
  on_enter();
  for (Node* c : sorted_children())
    if (c->parent_ == this && !c->running_) c->enter();
}

void Node::enter_finished() {
  if (finished_) return;
  finished_ = true;
  on_enter_finished();
  for (Node* c : sorted_children())
    if (c->parent_ == this) c->enter_finished();
}

// Children leave before their parent, and running_ is still true during on_exit. Clearing
// finished_ lets enter_finished work again if the node is added back.
void Node::exit() {
  for (Node* c : sorted_children())
    if (c->parent_ == this && c->running_) c->exit();
  on_exit();
  running_ = finished_ = false;
}

}  // namespace eng
