#pragma once
// The game in the page's canvas, one browser frame at a time (emscripten's main loop calls
// `frame` from the browser's animation frames, nothing blocks): the page's events, the fixed
// steps the wall clock owes, one drawing, and then a share of the coming scene's images
// decoded and made into textures. The canvas fills the page, and the design area is
// stretched onto it, each axis on its own. The page's mouse, fingers and Escape key go
// through the window's input (host/window_input.h): one finger, at most one touch event
// before each step. A frame in which nothing stepped and nothing was resized draws nothing:
// the page keeps its last picture. The page says when the game waits in the
// background (hidden, or a portrait screen): nothing steps or draws then. With `fast`, as
// --headless asks, the fixed steps run back to back for most of each browser frame instead
// of on the wall clock, as often as the browser lets, and the frame shows where they got to.
#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/sounds_ahead.h"
#include "host/run_play.h"
#include "host/session.h"
#include "host/step_clock.h"
#include "host/window_input.h"

namespace eng {
class SdlCanvas;
}

namespace web {

class BrowserRun {
 public:
  // Opens the canvas and its renderer; null, with the reason in `why`, when it cannot.
  static std::unique_ptr<BrowserRun> open(host::Session& session, bool fast, std::string& why);
  ~BrowserRun();
  BrowserRun(const BrowserRun&) = delete;
  BrowserRun& operator=(const BrowserRun&) = delete;

  // One browser frame, the steps it owes played by `run`. False once the run is over.
  bool frame(host::RunPlay& run);
  // Enters the background, or comes back from it.
  void lifecycle(bool to_background);
  // The rest of the asset tree has arrived (and been walked): its sounds too are decoded ahead.
  void assets_arrived();

 private:
  BrowserRun(SDL_Window* window, SDL_Renderer* renderer, host::Session& session, bool fast);
  void advance(host::RunPlay& run);
  void draw();
  void handle(const SDL_Event& e);
  eng::Vec2 finger_point(float x, float y) const;

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  host::Session& session_;
  std::unique_ptr<eng::SdlCanvas> canvas_;
  bool fast_;
  host::StepClock clock_;
  eng::SoundsAhead sounds_ahead_;
  double frame_start_ = 0;  // ms
  bool over_ = false, in_background_ = false, shown_ = false;
  host::WindowInput input_;
};

}  // namespace web
