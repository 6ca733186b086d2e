/*
 * Turns SDL mouse, finger, key and window events into a queue of touch, back and lifecycle inputs,
 * and hands them to the game on request. One pointer at a time owns the touch: downs compete in
 * take_touch, motion goes through owner_moved, and a lift gives up ownership before the end is
 * queued. owner_ and queued_background_ follow the newest event, while game_touched_ and
 * game_last_ follow what the game has been told; the two sides differ by what still waits in
 * queue_.
 */
#include "host/window_input.h"

#include <algorithm>
#include <cmath>

namespace host {

void WindowInput::touch(Kind kind, eng::Vec2 at) {
  last_ = at;
  // Moves that wait for the same step would reach the game as one on the phone too.
  if (kind == Kind::moved && !queue_.empty() && queue_.back().kind == Kind::moved) {
    // Only the last entry is merged, so a move never jumps over another kind of input: moves to A,
    // B and C in a row leave one entry at C.
    queue_.back().at = at;
    return;
  }
  queue_.push_back({kind, at});
}

bool WindowInput::take_touch(Owner who, eng::Vec2 at, Uint32 when) {
  // The unsigned difference stays right when the millisecond clock wraps: a rest since 4294967196
  // and a down at 300 give 400 ms, under kRestingMs, so the newcomer is refused.
  if (owner_ != Owner::none) {
    // A moving finger keeps the touch; one at rest gives way, as if it had been lifted off.
    if (Uint32(when - rest_since_) < kRestingMs) return false;
    touch(Kind::cancelled, last_);
  }
  owner_ = who;
  rest_point_ = at;
  rest_since_ = when;
  touch(Kind::began, at);
  return true;
}

void WindowInput::owner_moved(eng::Vec2 at, Uint32 when) {
  eng::Vec2 d = at - rest_point_;
  // Measured from the point of rest and not from the previous event, so slow drift adds up: from x
  // = 100, moves to 104 and 108 are within reach, but 112 is 12 away and restarts the clock there.
  if (std::hypot(d.x, d.y) > kRestingReach) {
    rest_point_ = at;
    rest_since_ = when;
  }
  touch(Kind::moved, at);
}

void WindowInput::lifecycle(bool to_background) {
  // Minimised and hidden may both arrive for one change; only the first queues an entry.
  if (to_background == queued_background_) return;
  queued_background_ = to_background;
  // A finger down as the window goes away is cancelled, as the phone cancels it.
  if (to_background && owner_ != Owner::none) {
    owner_ = Owner::none;
    // Must stand ahead of the background entry, because deliver holds touches back once it has
    // handed that over.
    touch(Kind::cancelled, last_);
  }
  queue_.push_back({to_background ? Kind::background : Kind::foreground, {}});
}

void WindowInput::take(const SDL_Event& e, int window_w, int window_h) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONUP:
      return take_mouse(e, window_w, window_h);
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      return take_finger(e);
    case SDL_KEYDOWN:
      if (!e.key.repeat && e.key.keysym.sym == SDLK_ESCAPE) queue_.push_back({Kind::back, {}});
      return;
    case SDL_APP_WILLENTERBACKGROUND:
      return lifecycle(true);
    case SDL_APP_DIDENTERFOREGROUND:
      return lifecycle(false);
    case SDL_WINDOWEVENT:
      return take_window_event(e.window.event);
  }
}

// A window in the background cannot be touched; SDL's mice made from touches are not a second
// finger, and its touches made from the mouse are the mouse itself.
void WindowInput::take_mouse(const SDL_Event& e, int window_w, int window_h) {
  // Finger events already come as fractions of the window, mouse events do not: x = 400 in a
  // window 800 wide becomes 0.5.
  auto mouse_point = [&](int x, int y) {
    return to_design_(float(x) / float(window_w), float(y) / float(window_h));
  };
  if (e.type == SDL_MOUSEMOTION) {
    if (owner_ == Owner::mouse && e.motion.which != SDL_TOUCH_MOUSEID)
      owner_moved(mouse_point(e.motion.x, e.motion.y), e.motion.timestamp);
    return;
  }
  if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
  if (e.type == SDL_MOUSEBUTTONDOWN) {
    if (!queued_background_)
      take_touch(Owner::mouse, mouse_point(e.button.x, e.button.y), e.button.timestamp);
    return;
  }
  // After a finger has taken over from a resting mouse, the late button-up must not end the
  // finger's touch.
  if (owner_ != Owner::mouse) return;
  owner_ = Owner::none;
  touch(Kind::ended, mouse_point(e.button.x, e.button.y));
}

void WindowInput::take_finger(const SDL_Event& e) {
  eng::Vec2 at = to_design_(e.tfinger.x, e.tfinger.y);
  if (e.type == SDL_FINGERDOWN) {
    if (queued_background_ || e.tfinger.touchId == SDL_MOUSE_TOUCHID ||
        !take_touch(Owner::finger, at, e.tfinger.timestamp))
      return;
    // Stored only once the touch is won; a refused second finger would otherwise replace the
    // owner's ids, and the owner's lift would no longer match.
    touch_id_ = e.tfinger.touchId;
    finger_id_ = e.tfinger.fingerId;
    return;
  }
  if (owner_ != Owner::finger || e.tfinger.touchId != touch_id_ || e.tfinger.fingerId != finger_id_)
    return;
  if (e.type == SDL_FINGERMOTION) return owner_moved(at, e.tfinger.timestamp);
  owner_ = Owner::none;
  touch(Kind::ended, at);
}

void WindowInput::take_window_event(Uint8 event) {
  switch (event) {
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      return lifecycle(true);
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN:
      return lifecycle(false);
  }
}

bool WindowInput::is_touch(Kind kind) {
  return kind == Kind::began || kind == Kind::moved || kind == Kind::ended ||
         kind == Kind::cancelled;
}

bool WindowInput::deliver(eng::Touches& touches, Touch touch,
                          const std::function<void(bool)>& to_lifecycle) {
  while (!queue_.empty()) {
    Input in = queue_.front();
    // A touch that may not go yet stays at the front and holds back everything behind it, which
    // keeps the order: with a move and then a back key queued, Touch::none delivers neither.
    if (is_touch(in.kind) &&
        (touch == Touch::none || (touch == Touch::next_unless_move && in.kind == Kind::moved)))
      return false;
    queue_.pop_front();
    switch (in.kind) {
      case Kind::began:
        game_touched_ = true;
        touches.begin(game_last_ = in.at);
        return true;
      case Kind::moved:
        touches.move(game_last_ = in.at);
        return true;
      case Kind::ended:
        game_touched_ = false;
        touches.end(in.at);
        return true;
      case Kind::cancelled:
        game_touched_ = false;
        touches.cancel(in.at);
        return true;
      case Kind::back:
        touches.back_key();
        break;
      case Kind::background:
      case Kind::foreground:
        to_lifecycle(in.kind == Kind::background);
        // No step follows in the background.
        if (in.kind == Kind::background) touch = Touch::none;
        break;
    }
  }
  return false;
}

void WindowInput::go_away_now(eng::Touches& touches) {
  queued_background_ = true;
  owner_ = Owner::none;
  // A began still waiting was never seen by the game and needs no cancel, so game_touched_ decides
  // below, not owner_. Back keys and lifecycle entries stay queued.
  std::erase_if(queue_, [](const Input& in) { return is_touch(in.kind); });
  if (!game_touched_) return;
  game_touched_ = false;
  // The dropped moves never reached the game, so the cancel uses the last point it was given and
  // not last_.
  touches.cancel(game_last_);
}

}  // namespace host
