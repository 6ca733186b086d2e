#include "engine/director.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/timing.h"
#include "engine/trace.h"

namespace eng {
namespace {

void collect(Node* n, std::vector<Node*>& out) {
  auto kids = n->sorted_children();
  auto front = std::find_if(kids.begin(), kids.end(), [](Node* c) { return c->z_order() >= 0; });
  for (auto it = kids.begin(); it != front; ++it) collect(*it, out);
  out.push_back(n);
  for (auto it = front; it != kids.end(); ++it) collect(*it, out);
}

void step_tree(Node* root, double dt) {
  std::vector<Node*> nodes;
  collect(root, nodes);
  // Removed nodes stay allocated until the end of the frame, so these pointers hold; a node
  // removed by an earlier callback is no longer running and is skipped.
  for (Node* n : nodes)
    if (n->running()) n->step(dt);
}

}  // namespace

Director::Director(Engine& engine) : engine_(engine) {
  engine_.touches().set_director(this);
  set_trace_time(0);
}

Director::~Director() {
  shutdown();
}

void Director::run_first(std::unique_ptr<Scene> scene) {
  scene_ = std::move(scene);
  trace("scene", {{"class", scene_->label()}});
  scene_->enter();
  scene_->enter_finished();
  trace("entered", {{"class", scene_->label()}});
}

void Director::replace(std::unique_ptr<Scene> scene) {
  if (!scene_) return run_first(std::move(scene));
  // A change asked for during a fade finishes that fade first.
  if (outgoing_) finish_fade();
  outgoing_ = std::move(scene_);
  scene_ = std::move(scene);
  fade_elapsed_ = 0;
  fade_frame_ = frames_.load();
  trace("scene", {{"class", scene_->label()}});
  scene_->enter();
}

float Director::fade_darkness() const {
  if (!outgoing_) return 0;
  double half = kFade / 2;
  double t = fade_elapsed_ < half ? fade_elapsed_ / half : 1 - (fade_elapsed_ - half) / half;
  return static_cast<float>(std::clamp(t, 0.0, 1.0));
}

Scene* Director::shown_scene() const {
  if (outgoing_ && fade_elapsed_ < kFade / 2) return outgoing_.get();
  return scene_.get();
}

int Director::frames_showing_outgoing() const {
  if (!outgoing_) return 0;
  int n = 0;
  // Adds up the steps as step() does, so the count ends where shown_scene() changes.
  for (double t = fade_elapsed_; t < kFade / 2; t += kStep) ++n;
  return n;
}

void Director::finish_fade() {
  std::unique_ptr<Scene> old = std::move(outgoing_);
  old->exit();
  // The old scene's own callback may have asked for this change.
  Node::release_later(std::move(old));
  scene_->enter_finished();
  trace("entered", {{"class", scene_->label()}});
}

void Director::step() {
  if (paused_) return;
  ++frames_;
  set_trace_time(time());
  Node::begin_frame();
  if (outgoing_) step_tree(outgoing_.get(), kStep);
  if (scene_) step_tree(scene_.get(), kStep);
  Node::start_actions_of_frame();
  if (outgoing_ && frames_.load() > fade_frame_) {
    fade_elapsed_ += kStep;
    if (fade_elapsed_ >= kFade - kTimeTolerance) finish_fade();
  }
  Node::collect_removed();
  engine_.finish_frame();
}

void Director::shutdown() {
  for (auto* s : {&outgoing_, &scene_}) {
    if (*s && (*s)->running()) (*s)->exit();
    s->reset();
  }
  Node::collect_removed();
}

std::vector<Node*> Director::draw_order(Node* root) {
  std::vector<Node*> out;
  if (root) collect(root, out);
  std::stable_sort(out.begin(), out.end(),
                   [](Node* a, Node* b) { return a->global_z() < b->global_z(); });
  return out;
}

}  // namespace eng
