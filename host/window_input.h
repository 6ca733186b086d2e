#pragma once
// The window's input as the game takes it. The mouse's left button and the first finger down
// are the one finger (whichever came first owns it until it lifts, as on the phone); Escape
// is the back key; minimising or hiding the window is the background. Input waits in a queue
// and at most one touch event reaches the game before each step, moves merged while they
// wait, so a recording of the play replays step for step.
#include <SDL.h>

#include <deque>
#include <functional>

#include "engine/touch.h"

namespace host {

class WindowInput {
 public:
  // `to_design` maps a point given in fractions of the window (0..1, y down) to design points.
  WindowInput(std::function<eng::Vec2(float, float)> to_design, bool in_background)
      : to_design_(std::move(to_design)), queued_background_(in_background) {}

  // Queues what an SDL event means to the game; other events are left alone.
  void take(const SDL_Event& e, int window_w, int window_h);
  // Which touch event may reach the game now: none (no step follows), the next one, or the
  // next one unless it is a move (a move waits for the step, merged with those still to come).
  enum class Touch { none, next, next_unless_move };
  // Hands the queued input to the game: the lifecycle and the back key at the front, then the
  // touch event `touch` lets through, if any; says whether one went. `lifecycle(true)` enters
  // the background.
  bool deliver(eng::Touches& touches, Touch touch,
               const std::function<void(bool to_background)>& lifecycle);

 private:
  enum class Kind { began, moved, ended, cancelled, back, background, foreground };
  struct Input {
    Kind kind;
    eng::Vec2 at;
  };
  enum class Owner { none, mouse, finger };

  void touch(Kind kind, eng::Vec2 at);
  void lifecycle(bool to_background);

  std::function<eng::Vec2(float, float)> to_design_;
  std::deque<Input> queue_;
  Owner owner_ = Owner::none;
  SDL_TouchID touch_id_ = 0;
  SDL_FingerID finger_id_ = 0;
  eng::Vec2 last_;          // the owner's last point
  bool queued_background_;  // the lifecycle once the queue is through
};

}  // namespace host
