#pragma once
// Actions change a node over time. Each is started once on its target, then stepped by the
// frame time; a finished step returns the time it did not use, so a sequence hands that
// remainder to its next step and a chain of waits ends at the exact sum of its waits.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/geometry.h"

namespace eng {

class Node;
class Action;
using ActionPtr = std::unique_ptr<Action>;

class Action {
 public:
  virtual ~Action() = default;
  // Seconds; 0 for instant actions. Repeats report the duration of one pass.
  virtual double duration() const { return 0; }
  // Resets the action and takes its starting values from the target.
  virtual void start(Node& target);
  // Returns the unused part of dt once finished, or a negative number while still running.
  virtual double step(Node& target, double dt);
  // Sets the state at a fraction 0..1 of the duration; easings drive actions through it.
  virtual void update(Node& target, float fraction) = 0;

 protected:
  double elapsed_ = 0;
};

enum class Easing { CubicInOut, BounceInOut, SineInOut, QuadOut, BackOut };
float ease(Easing e, float t);

namespace act {

ActionPtr wait(double seconds);
ActionPtr call(std::function<void()> fn);
ActionPtr sequence(std::vector<ActionPtr> steps);
template <class... A>
ActionPtr seq(A&&... steps) {
  std::vector<ActionPtr> v;
  (v.push_back(std::forward<A>(steps)), ...);
  return sequence(std::move(v));
}
ActionPtr spawn(std::vector<ActionPtr> parts);
template <class... A>
ActionPtr together(A&&... parts) {
  std::vector<ActionPtr> v;
  (v.push_back(std::forward<A>(parts)), ...);
  return spawn(std::move(v));
}
ActionPtr repeat(ActionPtr inner, uint32_t times);
ActionPtr forever(ActionPtr inner);
ActionPtr move_to(double seconds, Vec2 to);
ActionPtr scale_to(double seconds, float s);
ActionPtr scale_to(double seconds, float sx, float sy);
ActionPtr rotate_to(double seconds, float degrees);
ActionPtr fade_to(double seconds, uint8_t opacity);
ActionPtr fade_in(double seconds);
ActionPtr fade_out(double seconds);
ActionPtr tint_to(double seconds, Color3 color);
ActionPtr eased(Easing e, ActionPtr inner);
// Shows each image in turn on a sprite, `delay` seconds a frame.
ActionPtr frames(std::vector<std::string> images, double delay);

}  // namespace act
}  // namespace eng
