#include "web/browser_run.h"

#include <emscripten.h>

#include <chrono>

#include "engine/frame_painter.h"
#include "engine/sdl_canvas.h"

namespace web {
namespace {

// A fast run steps for this much of each browser frame (of about 16 ms), leaving the rest
// for drawing and the page.
constexpr double kFastStepsSeconds = 0.010;
// The coming scene's images are decoded and made into textures in what is left of this much
// of each frame (of about 16 ms, the browser's own work besides), a few rows at a time; a
// frame that has already taken longer than kMostMsBeforePreparing (a step made a new scene
// in it) leaves them to the next one, so that no frame does both.
constexpr double kMsWithPreparing = 10;
constexpr double kMostMsBeforePreparing = 8;

// The page takes its loading picture away once the game shows.
EM_JS(void, station_shown, (), {
  if (Module.stationShown) Module.stationShown();
});

}  // namespace

std::unique_ptr<BrowserRun> BrowserRun::open(host::Session& session, bool fast, std::string& why) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    why = SDL_GetError();
    return nullptr;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  // Touches are read as touches; as mice too they would be the finger twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  // The page sizes the canvas; SDL follows its size and the screen's pixel density.
  SDL_Window* window = SDL_CreateWindow("Station Jobs", 0, 0, 960, 640,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* renderer = nullptr;
  if (window)
    renderer = SDL_CreateRenderer(
        window, -1, SDL_RENDERER_ACCELERATED | (fast ? 0 : SDL_RENDERER_PRESENTVSYNC));
  if (window && !renderer) {
    // Without WebGL the software renderer draws one pixel a page point, into a canvas that
    // SDL would give the screen's density: the picture would fill a corner of it. At one
    // pixel a point the page stretches it over the whole canvas instead.
    SDL_DestroyWindow(window);
    window = SDL_CreateWindow("Station Jobs", 0, 0, 960, 640, SDL_WINDOW_RESIZABLE);
    if (window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer) {
    why = SDL_GetError();
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  // The renderer has set the main loop's timing from its swap interval; a person's run goes
  // with the browser's frames (which stop in a hidden page), a fast one as often as it can.
  if (fast)
    emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, 0);
  else
    emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
  return std::unique_ptr<BrowserRun>(new BrowserRun(window, renderer, session, fast));
}

BrowserRun::BrowserRun(SDL_Window* window, SDL_Renderer* renderer, host::Session& session,
                       bool fast)
    : window_(window),
      renderer_(renderer),
      session_(session),
      canvas_(std::make_unique<eng::SdlCanvas>(renderer, session.engine.view().design)),
      fast_(fast),
      sounds_ahead_(session.engine.files(), session.engine.audio()),
      input_([this](float x, float y) { return finger_point(x, y); }, false) {
  canvas_->decode_while_preparing();
  auto& director = session_.engine.director();
  if (!session_.to_background) session_.to_background = [&director] { director.pause(); };
  if (!session_.to_foreground) session_.to_foreground = [&director] { director.resume(); };
}

BrowserRun::~BrowserRun() {
  canvas_.reset();
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool BrowserRun::frame(host::RunPlay& run) {
  SDL_Event e;
  if (in_background_) {
    // Nothing is touched, steps or draws, and the time away is not owed.
    while (SDL_PollEvent(&e)) {
    }
    return !over_;
  }
  frame_start_ = emscripten_get_now();
  while (SDL_PollEvent(&e)) handle(e);
  double now = frame_start_ / 1000;
  // Input reaches the game only with a step, so a frame without one, or a resize, shows the
  // picture the page already has: it draws nothing (about every other frame on a 60 Hz
  // screen, the game stepping 30 times a second).
  bool changed = !shown_, stepped = false;
  if (fast_) {
    changed = stepped = true;
    while (!over_ && emscripten_get_now() / 1000 - now < kFastStepsSeconds) advance(run);
  } else {
    for (int n = clock_.take(now); n > 0 && !over_; --n) {
      advance(run);
      changed = stepped = true;
    }
  }
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  if (changed || eng::Size{float(w), float(h)} != canvas_->output()) draw();
  double taken = emscripten_get_now() - frame_start_;
  if (taken < kMostMsBeforePreparing) {
    canvas_->set_prepare_time(std::chrono::microseconds(int((kMsWithPreparing - taken) * 1000)));
    eng::prepare_coming_scene(session_.engine, *canvas_);
  }
  // A frame with no step and no scene to prepare decodes a sound before it is needed.
  auto& director = session_.engine.director();
  if (!stepped && taken < kMostMsBeforePreparing && director.scene() == director.shown_scene())
    sounds_ahead_.decode_next();
  return !over_;
}

void BrowserRun::advance(host::RunPlay& run) {
  auto& engine = session_.engine;
  if (run.over() || !run.before_step()) {
    over_ = true;
    return;
  }
  // The page's lifecycle is its own (lifecycle), so no step waits for one here.
  input_.deliver(engine.touches(), host::WindowInput::Touch::next, [](bool) {});
  session_.frame();
}

void BrowserRun::draw() {
  canvas_->begin_frame();
  auto& engine = session_.engine;
  engine.view().frame = canvas_->output();
  eng::paint_frame(engine, *canvas_);
  if (session_.window_overlay) session_.window_overlay(renderer_, *canvas_, canvas_->output());
  SDL_RenderPresent(renderer_);
  if (!shown_) {
    shown_ = true;
    station_shown();
  }
}

// Fractions of the canvas (0 to 1, y down) to design points.
eng::Vec2 BrowserRun::finger_point(float x, float y) const {
  eng::Size out = canvas_->output();
  return session_.engine.view().to_design({x * out.w, y * out.h});
}

void BrowserRun::assets_arrived() {
  sounds_ahead_.list(session_.engine.files());
}

void BrowserRun::lifecycle(bool to_background) {
  if (to_background == in_background_) return;
  in_background_ = to_background;
  clock_.away();
  // A finger down as the game goes away is cancelled, as the phone cancels it.
  if (to_background)
    input_.go_away_now(session_.engine.touches());
  else
    input_.come_back_now();
  auto& hook = to_background ? session_.to_background : session_.to_foreground;
  hook();
}

void BrowserRun::handle(const SDL_Event& e) {
  // The page tells the lifecycle itself; SDL's window events of a hidden page would say it
  // twice.
  if (e.type == SDL_WINDOWEVENT || e.type == SDL_APP_WILLENTERBACKGROUND ||
      e.type == SDL_APP_DIDENTERFOREGROUND)
    return;
  // Mouse points are page points (CSS pixels); the canvas may have more pixels than points.
  int w = 1, h = 1;
  SDL_GetWindowSize(window_, &w, &h);
  input_.take(e, w, h);
}

}  // namespace web
