/*
 * Changes a node's properties over time through a tree of actions. The root is started on a node
 * and then stepped with frame times. Leaves blend from values read in start() to their targets,
 * while sequences, groups and repeats step their children and hand unused time back up. An easing
 * goes another way: it counts the time itself and drives its child through update() alone. An
 * action must therefore be started before it is stepped or updated.
 */
#include "engine/action.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/node.h"
#include "engine/sprite.h"
#include "engine/timing.h"

namespace eng {

// An override that relies on the base step() must call this too, or a second run would begin with
// the old time and finish at once.
void Action::start(Node&) {
  elapsed_ = 0;
}

double Action::step(Node& target, double dt) {
  elapsed_ += dt;
  double d = duration();
  // Whole frames of 1/30 s summed in floating point fall a hair short of round numbers.
  if (elapsed_ >= d - kTimeTolerance) {
    update(target, 1);
    return std::max(0.0, elapsed_ - d);
  }
  update(target, static_cast<float>(elapsed_ / d));
  return -1;
}

float ease(Easing e, float t) {
  // Four parabolas that reach 1 where they meet, at 4/11, 8/11 and 10/11, and dip to 0.75, 0.9375
  // and 0.984375 in between.
  auto bounce_out = [](float x) {
    if (x < 1 / 2.75f) return 7.5625f * x * x;
    if (x < 2 / 2.75f) return x -= 1.5f / 2.75f, 7.5625f * x * x + 0.75f;
    if (x < 2.5f / 2.75f) return x -= 2.25f / 2.75f, 7.5625f * x * x + 0.9375f;
    return x -= 2.625f / 2.75f, 7.5625f * x * x + 0.984375f;
  };
  switch (e) {
    case Easing::CubicInOut:
      return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case Easing::BounceInOut:
      return t < 0.5f ? (1 - bounce_out(1 - 2 * t)) / 2 : (1 + bounce_out(2 * t - 1)) / 2;
    case Easing::SineInOut:
      return -(std::cos(std::numbers::pi_v<float> * t) - 1) / 2;
    case Easing::QuadOut:
      return 1 - (1 - t) * (1 - t);
    // Overshoots to about 1.1 near t = 0.58 before settling at 1, so update() can receive
    // fractions above 1.
    case Easing::BackOut: {
      const float c1 = 1.70158f, c3 = c1 + 1;
      return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
    }
  }
  return t;
}

namespace act {
namespace {

class Wait final : public Action {
 public:
  explicit Wait(double d) : d_(d) {}
  double duration() const override { return d_; }
  void update(Node&, float) override {}

 private:
  double d_;
};

// Takes no time: step() gives back all of dt, so the next step of a sequence runs in the same
// frame.
class Call final : public Action {
 public:
  explicit Call(std::function<void()> fn) : fn_(std::move(fn)) {}
  void start(Node&) override { done_ = false; }
  double step(Node& target, double dt) override {
    update(target, 1);
    return dt;
  }
  void update(Node&, float) override {
    if (done_) return;
    // Set before the call, so a callback that leads back here, or a later update() under an
    // easing, does not run fn_ again.
    done_ = true;
    fn_();
  }

 private:
  std::function<void()> fn_;
  bool done_ = false;
};

class Sequence final : public Action {
 public:
  explicit Sequence(std::vector<ActionPtr> steps) : steps_(std::move(steps)) {
    for (auto& s : steps_) total_ += s->duration();
  }
  double duration() const override { return total_; }
  void start(Node& target) override {
    Action::start(target);
    index_ = 0;
    if (!steps_.empty()) steps_[0]->start(target);
  }
  double step(Node& target, double dt) override {
    while (index_ < steps_.size()) {
      double left = steps_[index_]->step(target, dt);
      // A callback inside the step may have stopped the target's actions, and then no later step
      // may start.
      if (left < 0 || target.action_stopped()) return -1;
      dt = left;
      if (++index_ < steps_.size()) steps_[index_]->start(target);
    }
    return dt;
  }
  // Only under an easing: find the step that holds the fraction, finishing or restarting
  // the steps in between.
  void update(Node& target, float fraction) override {
    // With steps of 1 s and 3 s, a fraction of 0.5 gives t = 2, so k = 1, begin = 1 and the second
    // step gets 1/3.
    double t = fraction * total_, begin = 0;
    size_t k = 0;
    for (; k + 1 < steps_.size(); ++k) {
      double end = begin + steps_[k]->duration();
      if (t < end) break;
      begin = end;
    }
    if (steps_.empty()) return;
    // The easing has swung back: step k starts again from the node's present values, not from
    // those it first began with.
    if (k < index_) {
      index_ = k;
      steps_[k]->start(target);
    }
    while (index_ < k) {
      steps_[index_]->update(target, 1);
      steps_[++index_]->start(target);
    }
    double d = steps_[k]->duration();
    steps_[k]->update(target,
                      d > 0 ? static_cast<float>(std::clamp((t - begin) / d, 0.0, 1.0)) : 1);
  }

 private:
  std::vector<ActionPtr> steps_;
  size_t index_ = 0;
  double total_ = 0;
};

class Spawn final : public Action {
 public:
  explicit Spawn(std::vector<ActionPtr> parts) : parts_(std::move(parts)) {
    for (auto& p : parts_) longest_ = std::max(longest_, p->duration());
  }
  double duration() const override { return longest_; }
  void start(Node& target) override {
    done_.assign(parts_.size(), false);
    for (auto& p : parts_) p->start(target);
  }
  double step(Node& target, double dt) override {
    double left = dt;
    bool all = true;
    for (size_t i = 0; i < parts_.size(); ++i) {
      if (done_[i]) continue;
      double l = parts_[i]->step(target, dt);
      if (target.action_stopped()) return -1;
      if (l < 0) {
        all = false;
      } else {
        done_[i] = true;
        // The part that ends last leaves the least: with dt 0.5 and parts of 0.1 and 0.3 s, 0.4
        // and 0.2 are left and 0.2 is returned.
        left = std::min(left, l);
      }
    }
    return all ? left : -1;
  }
  void update(Node& target, float fraction) override {
    for (auto& p : parts_) {
      double d = p->duration();
      // The fraction is of the longest part: at 0.1 of 2 s, a 0.5 s part stands at 0.4.
      p->update(target, d > 0 ? static_cast<float>(std::min(1.0, fraction * longest_ / d)) : 1);
    }
  }

 private:
  std::vector<ActionPtr> parts_;
  std::vector<bool> done_;
  double longest_ = 0;
};

class Repeat final : public Action {
 public:
  Repeat(ActionPtr inner, uint64_t times) : inner_(std::move(inner)), times_(times) {}
  double duration() const override { return inner_->duration(); }
  void start(Node& target) override {
    count_ = 0;
    inner_->start(target);
  }
  double step(Node& target, double dt) override {
    while (count_ < times_) {
      double left = inner_->step(target, dt);
      if (left < 0 || target.action_stopped()) return -1;
      if (++count_ >= times_) return left;
      inner_->start(target);
      // A pass that takes no time runs once a frame rather than without end.
      if (inner_->duration() <= 0) return -1;
      // One frame can hold several passes: with dt 1/30 s and passes of 0.01 s, three finish and
      // the fourth gets the last 0.0033 s.
      dt = left;
    }
    return dt;
  }
  void update(Node& target, float fraction) override { inner_->update(target, fraction); }

 private:
  ActionPtr inner_;
  uint64_t times_;
  uint64_t count_ = 0;
};

class Interval : public Action {
 public:
  explicit Interval(double d) : d_(d) {}
  double duration() const override { return d_; }

 private:
  double d_;
};

class MoveTo final : public Interval {
 public:
  MoveTo(double d, Vec2 to) : Interval(d), to_(to) {}
  void start(Node& t) override {
    Action::start(t);
    from_ = t.position();
  }
  // Worked out from the start each time, so rounding does not build up and a position set
  // elsewhere meanwhile is overwritten.
  void update(Node& t, float f) override { t.set_position(from_ + (to_ - from_) * f); }

 private:
  Vec2 to_, from_;
};

class ScaleTo final : public Interval {
 public:
  ScaleTo(double d, float sx, float sy) : Interval(d), sx_(sx), sy_(sy) {}
  void start(Node& t) override {
    Action::start(t);
    fx_ = t.scale_x(), fy_ = t.scale_y();
  }
  void update(Node& t, float f) override {
    t.set_scale(fx_ + (sx_ - fx_) * f, fy_ + (sy_ - fy_) * f);
  }

 private:
  float sx_, sy_, fx_ = 1, fy_ = 1;
};

class RotateTo final : public Interval {
 public:
  RotateTo(double d, float to) : Interval(d), to_(to) {}
  void start(Node& t) override {
    Action::start(t);
    from_ = t.rotation();
    // Turn the short way round.
    delta_ = std::fmod(to_ - from_, 360.0f);
    // From 350 to 10, fmod gives -340 and adding 360 makes it 20, so the rotation runs on to 370
    // instead of back through 180.
    if (delta_ > 180) delta_ -= 360;
    if (delta_ < -180) delta_ += 360;
  }
  void update(Node& t, float f) override { t.set_rotation(from_ + delta_ * f); }

 private:
  float to_, from_ = 0, delta_ = 0;
};

class FadeTo final : public Interval {
 public:
  FadeTo(double d, uint8_t to) : Interval(d), to_(to) {}
  void start(Node& t) override {
    Action::start(t);
    from_ = t.opacity();
  }
  void update(Node& t, float f) override {
    // Halfway from 255 to 0 is 127.5, which rounds to 128; a bare cast would cut it to 127.
    t.set_opacity(static_cast<uint8_t>(std::lround(from_ + (to_ - from_) * f)));
  }

 private:
  float to_, from_ = 255;
};

class TintTo final : public Interval {
 public:
  TintTo(double d, Color3 to) : Interval(d), to_(to) {}
  void start(Node& t) override {
    Action::start(t);
    from_ = t.color();
  }
  void update(Node& t, float f) override {
    auto mix = [f](uint8_t a, uint8_t b) {
      return static_cast<uint8_t>(std::lround(a + (float(b) - float(a)) * f));
    };
    t.set_color({mix(from_.r, to_.r), mix(from_.g, to_.g), mix(from_.b, to_.b)});
  }

 private:
  Color3 to_, from_;
};

// Keeps the base step(), so its own elapsed_ sets the pace; the child's step() is not called and
// its work has to be done in update().
class Eased final : public Action {
 public:
  Eased(Easing e, ActionPtr inner) : e_(e), inner_(std::move(inner)) {}
  double duration() const override { return inner_->duration(); }
  void start(Node& t) override {
    Action::start(t);
    inner_->start(t);
  }
  void update(Node& t, float f) override { inner_->update(t, ease(e_, f)); }

 private:
  Easing e_;
  ActionPtr inner_;
};

class Frames final : public Interval {
 public:
  // The base is built first, so images.size() is read before the list is moved away.
  Frames(std::vector<std::string> images, double delay)
      : Interval(delay * static_cast<double>(images.size())), images_(std::move(images)) {}
  void start(Node& t) override {
    Action::start(t);
    // One past the last index stands for no image yet, so the first update() sets one even at
    // index 0.
    shown_ = images_.size();
  }
  void update(Node& t, float f) override {
    if (images_.empty()) return;
    auto* sprite = dynamic_cast<Sprite*>(&t);
    // At fraction 1 the product is the count itself, so it is held to the last index; with 4
    // images, 0.5 shows index 2.
    size_t i = std::min(images_.size() - 1, static_cast<size_t>(f * images_.size()));
    if (sprite && i != shown_) sprite->set_image(images_[i]);
    shown_ = i;
  }

 private:
  std::vector<std::string> images_;
  size_t shown_ = 0;
};

}  // namespace

ActionPtr wait(double s) {
  return std::make_unique<Wait>(s);
}
ActionPtr call(std::function<void()> fn) {
  return std::make_unique<Call>(std::move(fn));
}
ActionPtr sequence(std::vector<ActionPtr> s) {
  return std::make_unique<Sequence>(std::move(s));
}
ActionPtr spawn(std::vector<ActionPtr> p) {
  return std::make_unique<Spawn>(std::move(p));
}
ActionPtr repeat(ActionPtr inner, uint32_t times) {
  return std::make_unique<Repeat>(std::move(inner), times);
}
ActionPtr forever(ActionPtr inner) {
  // At 30 passes a second the count would last some 19 billion years, so in practice a step placed
  // after this in a sequence does not begin.
  return std::make_unique<Repeat>(std::move(inner), std::numeric_limits<uint64_t>::max());
}
ActionPtr move_to(double s, Vec2 to) {
  return std::make_unique<MoveTo>(s, to);
}
ActionPtr scale_to(double s, float k) {
  return std::make_unique<ScaleTo>(s, k, k);
}
ActionPtr scale_to(double s, float sx, float sy) {
  return std::make_unique<ScaleTo>(s, sx, sy);
}
ActionPtr rotate_to(double s, float deg) {
  return std::make_unique<RotateTo>(s, deg);
}
ActionPtr fade_to(double s, uint8_t o) {
  return std::make_unique<FadeTo>(s, o);
}
ActionPtr fade_in(double s) {
  return fade_to(s, 255);
}
ActionPtr fade_out(double s) {
  return fade_to(s, 0);
}
ActionPtr tint_to(double s, Color3 c) {
  return std::make_unique<TintTo>(s, c);
}
ActionPtr eased(Easing e, ActionPtr inner) {
  return std::make_unique<Eased>(e, std::move(inner));
}
ActionPtr frames(std::vector<std::string> images, double delay) {
  return std::make_unique<Frames>(std::move(images), delay);
}

}  // namespace act
}  // namespace eng
