/*
 * Poses a tree of nodes from keyframe tracks. The constructor binds tracks to nodes; play() and
 * hold() set the range and the current frame, step() moves that frame on by dt times the file's
 * rate, and show() turns it into property values track by track. Nothing accumulates in the nodes:
 * what a track shows follows from its keys and the frame alone.
 */
#include "engine/timeline.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/scene_loader.h"
#include "engine/sprite.h"
#include "engine/timing.h"
#include "engine/trace.h"

namespace eng {
namespace {

using scene::Ease;
using scene::Key;
using scene::Property;

// A frame a hair below a whole number counts as that frame (rate times step is inexact).

float blend(const Key& a, const Key& b, double frame, int i) {
  if (a.ease == Ease::Step) return a.v[i];
  float t = float((frame - a.frame) / double(b.frame - a.frame));
  if (a.ease == Ease::InOut) t = ease(Easing::CubicInOut, t);
  return a.v[i] + (b.v[i] - a.v[i]) * t;
}

void show_track(const scene::Track& track, Node& node, double frame) {
  const auto& keys = track.keys;
  // Needs keys sorted by frame. With keys at 0, 10 and 20, frame 9.9999995 already counts as 10,
  // so a is key 10 and b is key 20. Before the first key or after the last, a and b are the same
  // key and its value holds, which also keeps blend() from dividing by zero.
  auto after = std::upper_bound(keys.begin(), keys.end(), frame + kTimeTolerance,
                                [](double f, const Key& k) { return f < k.frame; });
  const Key& a = after == keys.begin() ? keys.front() : *(after - 1);
  const Key& b = after == keys.end() || after == keys.begin() ? a : *after;
  auto v = [&](int i) { return &a == &b ? a.v[i] : blend(a, b, frame, i); };
  switch (track.property) {
    case Property::Position:
      node.set_position(v(0), v(1));
      break;
    case Property::Scale:
      node.set_scale(v(0), v(1));
      break;
    case Property::Rotation:
      node.set_rotation(v(0));
      break;
    case Property::Opacity:
      node.set_opacity(uint8_t(std::lround(std::clamp(v(0), 0.0f, 255.0f))));
      break;
    case Property::Visible:
      // Never blended: the earlier key's value holds until the next key is reached.
      node.set_visible(a.v[0] != 0);
      break;
    case Property::Tint: {
      auto c = [&](int i) { return uint8_t(std::lround(std::clamp(v(i), 0.0f, 255.0f))); };
      node.set_color({c(0), c(1), c(2)});
      break;
    }
    case Property::Image:
      if (auto* sprite = dynamic_cast<Sprite*>(&node); sprite && sprite->image() != a.image)
        sprite->set_image(a.image);
      break;
  }
}

}  // namespace

Timeline* Timeline::attach(Node& node, const std::string& file) {
  auto data = read_scene_file(file);
  auto* t = new Timeline(node, file, data ? data : std::make_shared<const scene::SceneData>());
  return node.add_component(std::unique_ptr<Timeline>(t));
}

Timeline::Timeline(Node& node, std::string file, std::shared_ptr<const scene::SceneData> data)
    : file_(std::move(file)), node_name_(node.name()), data_(std::move(data)) {
  const std::string root = data_->nodes.empty() ? std::string() : data_->nodes[0].name;
  std::set<std::string> missing;
  for (const auto& track : data_->tracks) {
    // A track naming the file's first node drives the node attached to, whatever that node is
    // called.
    Node* target = track.node == root ? &node : node.find(track.node);
    if (!target) {
      if (missing.insert(track.node).second)
        report_error("timeline " + file_ + " on node \"" + node_name_ + "\": node \"" + track.node +
                     "\" not found; its tracks are skipped");
      continue;
    }
    // The track pointer stays valid because data_ shares ownership of the scene; front() and
    // back() need at least one key.
    targets_.push_back({&track, target->ref(), track.keys.front().frame, track.keys.back().frame});
  }
  range_all();
}

void Timeline::range_all() {
  first_ = 0, last_ = 0;
  for (auto& t : targets_) last_ = std::max(last_, t.last_key);
  in_clip_ = false;
}

void Timeline::show(double frame) const {
  for (auto& t : targets_) {
    // For a clip of frames 10 to 20, a track keyed 0 to 9 is left alone, while one keyed 0 to 30
    // is shown.
    if (in_clip_ && (t.last_key < first_ || t.first_key > last_)) continue;
    if (Node* n = t.node.get()) show_track(*t.track, *n, frame);
  }
}

void Timeline::play(const std::string& name, bool loop) {
  auto clip = std::find_if(data_->clips.begin(), data_->clips.end(),
                           [&](const scene::Clip& c) { return c.name == name; });
  if (clip == data_->clips.end()) {
    report_error("timeline " + file_ + " on node \"" + node_name_ + "\": no animation \"" + name +
                 "\"");
    return;
  }
  trace("anim", {{"file", file_}, {"node", node_name_}, {"name", name}, {"loop", loop}});
  first_ = clip->first, last_ = clip->last;
  in_clip_ = true;
  loop_ = loop;
  frame_ = first_;
  playing_ = true;
  show(frame_);
  if (!loop_ && first_ == last_) playing_ = false;
}

void Timeline::stop() {
  playing_ = false;
  range_all();
}

void Timeline::pause() {
  playing_ = false;
}

void Timeline::resume() {
  // stop() and hold() clear in_clip_, so a loop_ left from an earlier clip does not count here.
  playing_ = frame_ + kTimeTolerance < last_ || (in_clip_ && loop_);
}

void Timeline::hold(int frame) {
  range_all();
  playing_ = false;
  frame_ = std::max(frame, 0);
  show(frame_);
}

int Timeline::frame() const {
  return int(std::floor(frame_ + kTimeTolerance));
}

void Timeline::step(Node&, double dt) {
  if (!playing_) return;
  frame_ += dt * data_->fps;
  if (in_clip_ && loop_) {
    // Both ends count: frames 10 to 19 make a length of 10, so frame 20.3 wraps to 10.3.
    double length = double(last_ - first_) + 1;
    if (frame_ >= last_ + 1 - kTimeTolerance)
      frame_ = first_ + std::fmod(frame_ - first_ + kTimeTolerance, length);
    // Between 19 and 20 the last frame stays up, so keys beyond the clip do not blend in.
    show(std::min(frame_, double(last_)));
  } else {
    if (frame_ >= last_ - kTimeTolerance) {
      frame_ = last_;
      playing_ = false;
    }
    show(frame_);
  }
}

}  // namespace eng
