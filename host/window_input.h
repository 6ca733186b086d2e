#pragma once
// The input of a window or a page as the game takes it. The mouse's left button and the
// fingers are one finger: the first down owns the touch until it lifts, as on the phone,
// unless it has rested (moved no more than kRestingReach for kRestingMs) when another comes
// down: a thumb resting on the edge of a tablet then gives way, its touch cancelled, and the
// new one begins. Escape is the back key; minimising or hiding the window is the background.
// Input waits in a queue and at most one touch event reaches the game before each step,
// moves merged while they wait, so a recording of the play replays step for step and a
// drag rubs as much on any host and screen.
#include <SDL.h>

#include <deque>
#include <functional>

#include "engine/touch.h"

namespace host {

class WindowInput {
 public:
  // How long, and within how many design points, the owning finger rests before another may
  // take the touch from it.
  static constexpr Uint32 kRestingMs = 500;
  static constexpr float kRestingReach = 10;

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
  // The game goes away at once, not through the queue (a page that the browser hides runs no
  // frame to deliver it): what waits is dropped and a touch the game holds is cancelled now.
  void go_away_now(eng::Touches& touches);
  // And comes back: the pointers count again.
  void come_back_now() { queued_background_ = false; }

 private:
  enum class Kind { began, moved, ended, cancelled, back, background, foreground };
  struct Input {
    Kind kind;
    eng::Vec2 at;
  };
  enum class Owner { none, mouse, finger };

  static bool is_touch(Kind kind);
  // A new pointer comes down at `at`: it owns the touch if none does or the owner rests.
  void take_mouse(const SDL_Event& e, int window_w, int window_h);
  void take_finger(const SDL_Event& e);
  void take_window_event(Uint8 event);
  bool take_touch(Owner who, eng::Vec2 at, Uint32 when);
  void owner_moved(eng::Vec2 at, Uint32 when);
  void touch(Kind kind, eng::Vec2 at);
  void lifecycle(bool to_background);

  std::function<eng::Vec2(float, float)> to_design_;
  std::deque<Input> queue_;
  Owner owner_ = Owner::none;
  SDL_TouchID touch_id_ = 0;
  SDL_FingerID finger_id_ = 0;
  eng::Vec2 last_;        // the owner's last point
  eng::Vec2 rest_point_;  // where the owner last came to rest, and since when
  Uint32 rest_since_ = 0;
  bool queued_background_;     // the lifecycle once the queue is through
  bool game_touched_ = false;  // the game has a touch that has not ended
  eng::Vec2 game_last_;        // and its last point
};

}  // namespace host
