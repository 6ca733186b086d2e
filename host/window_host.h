#pragma once
// The desktop window: the same fixed steps as the headless host, run against the wall
// clock, with the mouse or a finger as the finger (host/window_input.h), Escape as the back
// key, F11 for full screen and F12 for a screenshot; in the background it waits.
#include <SDL_rect.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/files.h"
#include "host/options.h"
#include "host/script.h"
#include "host/session.h"

struct SDL_Window;
struct SDL_Renderer;

namespace host {

class Window {
 public:
  // A resizable 960 x 640 window; null, with the reason in `why`, when there is no display.
  static std::unique_ptr<Window> open(std::string& why);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Plays until the window is closed, the script ends or --seconds of game time have passed.
  // Returns the exit status.
  int run(const Options& o, Session& session, const Script& script);
  SDL_Window* sdl_window() const { return window_; }
  bool full_screen() const;
  void toggle_full_screen();  // F11

 private:
  Window(SDL_Window* window, SDL_Renderer* renderer) : window_(window), renderer_(renderer) {}
  void set_icon(const eng::Files& files);

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  bool in_background_ = false;  // minimised or hidden
  bool icon_tried_ = false;
  std::optional<SDL_Rect> windowed_;  // where the window was before it covered its display itself
};

}  // namespace host
