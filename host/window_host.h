#pragma once
// The desktop window: the same fixed steps as the headless host, run against the wall
// clock, with the mouse as the finger, Escape as the back key and F12 for a screenshot.
#include <memory>
#include <vector>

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
  int run(const Options& o, Session& session, const std::vector<Command>& script);

 private:
  Window(SDL_Window* window, SDL_Renderer* renderer) : window_(window), renderer_(renderer) {}
  SDL_Window* window_;
  SDL_Renderer* renderer_;
  bool in_background_ = false;  // minimised
};

}  // namespace host
