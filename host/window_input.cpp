/*
 * Turns SDL events into game input in two stages joined by one queue. The taking side decides
 * which mouse or finger owns the single touch and appends what that means. The delivering side
 * empties the queue from the front and stops at a touch it may not pass on, or after passing one
 * on. Ownership and the queued background state describe the back of the queue, so they can run
 * ahead of what the game has been told.
 */
#include "host/window_input.h"

namespace host {

void WindowInput::touch(Kind kind, eng::Vec2 at) {
  last_ = at;
  // Moves that wait for the same step would reach the game as one on the phone too.
  if (kind == Kind::moved && !queue_.empty() && queue_.back().kind == Kind::moved) {
    // Only the last entry is merged: began, moved to A, moved to B becomes began, moved to B. A
    // back key queued between two moves keeps them apart, so order survives.
    queue_.back().at = at;
    return;
  }
  queue_.push_back({kind, at});
}

void WindowInput::lifecycle(bool to_background) {
  // Minimising and hiding can both be reported for one departure; only a change from the last
  // queued state is kept.
  if (to_background == queued_background_) return;
  queued_background_ = to_background;
  // A finger down as the window goes away is cancelled, as the phone cancels it.
  if (to_background && owner_ != Owner::none) {
    // Giving up ownership here makes the later release of the same button or finger count for
    // nothing. The cancel is queued ahead of the background entry, so the game sees it first.
    owner_ = Owner::none;
    touch(Kind::cancelled, last_);
  }
  queue_.push_back({to_background ? Kind::background : Kind::foreground, {}});
}

// The window size must not be zero. In a window 960 wide, a mouse x of 480 becomes 0.5; finger
// events already come as such fractions.
void WindowInput::take(const SDL_Event& e, int window_w, int window_h) {
  auto mouse_point = [&](int x, int y) {
    return to_design_(float(x) / float(window_w), float(y) / float(window_h));
  };
  // A window in the background cannot be touched; SDL's mice made from touches are not a
  // second finger, and its touches made from the mouse are the mouse itself.
  bool pointer_ok = !queued_background_;
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (!pointer_ok || e.button.which == SDL_TOUCH_MOUSEID ||
          e.button.button != SDL_BUTTON_LEFT || owner_ != Owner::none)
        break;
      owner_ = Owner::mouse;
      touch(Kind::began, mouse_point(e.button.x, e.button.y));
      break;
    case SDL_MOUSEMOTION:
      // Needs no background check, because going away has already cleared the owner.
      if (owner_ == Owner::mouse && e.motion.which != SDL_TOUCH_MOUSEID)
        touch(Kind::moved, mouse_point(e.motion.x, e.motion.y));
      break;
    case SDL_MOUSEBUTTONUP:
      if (owner_ != Owner::mouse || e.button.which == SDL_TOUCH_MOUSEID ||
          e.button.button != SDL_BUTTON_LEFT)
        break;
      owner_ = Owner::none;
      touch(Kind::ended, mouse_point(e.button.x, e.button.y));
      break;
    case SDL_FINGERDOWN:
      if (!pointer_ok || e.tfinger.touchId == SDL_MOUSE_TOUCHID || owner_ != Owner::none) break;
      owner_ = Owner::finger;
      touch_id_ = e.tfinger.touchId;
      finger_id_ = e.tfinger.fingerId;
      touch(Kind::began, to_design_(e.tfinger.x, e.tfinger.y));
      break;
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      // Both ids must match, so another finger can neither move nor end the touch.
      if (owner_ != Owner::finger || e.tfinger.touchId != touch_id_ ||
          e.tfinger.fingerId != finger_id_)
        break;
      if (e.type == SDL_FINGERUP) owner_ = Owner::none;
      touch(e.type == SDL_FINGERUP ? Kind::ended : Kind::moved,
            to_design_(e.tfinger.x, e.tfinger.y));
      break;
    case SDL_KEYDOWN:
      if (!e.key.repeat && e.key.keysym.sym == SDLK_ESCAPE) queue_.push_back({Kind::back, {}});
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      lifecycle(true);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      lifecycle(false);
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          lifecycle(true);
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
          lifecycle(false);
          break;
      }
      break;
  }
}

bool WindowInput::deliver(eng::Touches& touches, Touch touch,
                          const std::function<void(bool)>& to_lifecycle) {
  while (!queue_.empty()) {
    Input in = queue_.front();
    bool is_touch = in.kind == Kind::began || in.kind == Kind::moved || in.kind == Kind::ended ||
                    in.kind == Kind::cancelled;
    // A touch held back also holds everything queued behind it, lifecycle changes included. With
    // back, began, moved waiting and the next touch allowed, back and began go out and moved
    // stays.
    if (is_touch &&
        (touch == Touch::none || (touch == Touch::next_unless_move && in.kind == Kind::moved)))
      return false;
    queue_.pop_front();
    switch (in.kind) {
      case Kind::began:
        touches.begin(in.at);
        return true;
      case Kind::moved:
        touches.move(in.at);
        return true;
      case Kind::ended:
        touches.end(in.at);
        return true;
      case Kind::cancelled:
        touches.cancel(in.at);
        return true;
      case Kind::back:
        touches.back_key();
        break;
      case Kind::background:
      case Kind::foreground:
        // The mode set to none below lasts for the rest of this call, even if a foreground entry
        // follows.
        to_lifecycle(in.kind == Kind::background);
        // No step follows in the background.
        if (in.kind == Kind::background) touch = Touch::none;
        break;
    }
  }
  return false;
}

}  // namespace host
