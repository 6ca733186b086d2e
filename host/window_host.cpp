#include "host/window_host.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <optional>

#include "engine/frame_painter.h"
#include "engine/sdl_canvas.h"
#include "host/autoplay.h"
#include "host/run.h"
#include "host/script_runner.h"

namespace host {
namespace {

// After a stall (a dragged window, a slow frame) at most this many steps catch up at once;
// the rest of the lost time is dropped rather than fast-forwarded.
constexpr int kMostCatchUpSteps = 4;

// One run of the session in the window.
class WindowRun {
 public:
  WindowRun(SDL_Window* window, SDL_Renderer* renderer, bool& in_background, const Options& o,
            Session& session)
      : window_(window),
        renderer_(renderer),
        session_(session),
        engine_(session.engine),
        canvas_(renderer, engine_.textures(), engine_.view().design),
        limit_(o.seconds ? *o.seconds : INFINITY),
        in_background_(in_background) {
    auto& director = engine_.director();
    if (!session_.to_background) session_.to_background = [&director] { director.pause(); };
    if (!session_.to_foreground) session_.to_foreground = [&director] { director.resume(); };
  }

  // Plays until the window closes or the run is over; `before_frame`, if any, plays a script
  // or the built-in player and says when it is over.
  void play(const std::function<bool()>& before_frame) {
    const double step = eng::Director::kStep;
    const double ticks = double(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    double owed = step;  // the first step runs at once
    while (!over_) {
      SDL_Event e;
      while (SDL_PollEvent(&e)) handle(e);
      Uint64 now = SDL_GetPerformanceCounter();
      owed += double(now - last) / ticks;
      last = now;
      for (int n = 0; owed >= step && !over_; ++n, owed -= step) {
        if (n == kMostCatchUpSteps) {
          owed = 0;
          break;
        }
        advance(before_frame);
      }
      draw();
      if (owed < step) SDL_Delay(Uint32((step - owed) * 1000));
    }
  }

 private:
  void advance(const std::function<bool()>& before_frame) {
    if (engine_.director().time() >= limit_ - 1e-9 || engine_.quit_requested() ||
        (before_frame && !before_frame())) {
      over_ = true;
      return;
    }
    session_.frame();
  }

  void draw() {
    canvas_.begin_frame();
    engine_.view().frame = canvas_.output();
    eng::paint_frame(engine_, canvas_);
    if (session_.window_overlay) session_.window_overlay(renderer_, canvas_, canvas_.output());
    SDL_RenderPresent(renderer_);
  }

  // Window coordinates to design points (the output may have more pixels than the window).
  eng::Vec2 design_point(int x, int y) const {
    int w = 1, h = 1;
    SDL_GetWindowSize(window_, &w, &h);
    eng::Size out = canvas_.output();
    return engine_.view().to_design({x * out.w / float(w), y * out.h / float(h)});
  }

  void lifecycle(bool to_background) {
    if (to_background == in_background_) return;
    in_background_ = to_background;
    auto& hook = to_background ? session_.to_background : session_.to_foreground;
    hook();
  }

  void handle(const SDL_Event& e) {
    auto& touches = engine_.touches();
    switch (e.type) {
      case SDL_QUIT:
        over_ = true;
        break;
      case SDL_KEYDOWN:
        if (e.key.repeat) break;
        if (e.key.keysym.sym == SDLK_ESCAPE) touches.back_key();
        if (e.key.keysym.sym == SDLK_F12) shot();
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button != SDL_BUTTON_LEFT) break;
        finger_down_ = true;
        touches.begin(design_point(e.button.x, e.button.y));
        break;
      case SDL_MOUSEMOTION:
        if (finger_down_) touches.move(design_point(e.motion.x, e.motion.y));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button != SDL_BUTTON_LEFT || !finger_down_) break;
        finger_down_ = false;
        touches.end(design_point(e.button.x, e.button.y));
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        lifecycle(true);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        lifecycle(false);
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) lifecycle(true);
        if (e.window.event == SDL_WINDOWEVENT_RESTORED) lifecycle(false);
        break;
    }
  }

  void shot() {
    std::string name = "shot-" + std::to_string(engine_.director().frames());
    if (session_.save_shot(name))
      std::fprintf(stderr, "station: saved %s\n", (session_.shots / (name + ".png")).c_str());
  }

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  Session& session_;
  eng::Engine& engine_;
  eng::SdlCanvas canvas_;
  double limit_;
  bool& in_background_;
  bool over_ = false, finger_down_ = false;
};

}  // namespace

std::unique_ptr<Window> Window::open(std::string& why) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    why = SDL_GetError();
    return nullptr;
  }
  // With no display SDL falls back to a video driver that shows nothing; that is a display
  // only when asked for by name (the tests do).
  std::string driver = SDL_GetCurrentVideoDriver();
  bool invisible = driver == "offscreen" || driver == "dummy";
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (invisible && !(asked && SDL_strcasecmp(asked, driver.c_str()) == 0)) {
    why = "only SDL's " + driver + " video driver";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SDL_Window* window = SDL_CreateWindow("Station Jobs", SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, 960, 640, SDL_WINDOW_RESIZABLE);
  SDL_Renderer* renderer = nullptr;
  if (window && invisible) {
    // Nothing to accelerate with: trying only loads a GL library that never frees its memory.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  } else if (window) {
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  }
  if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    why = SDL_GetError();
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  return std::unique_ptr<Window>(new Window(window, renderer));
}

Window::~Window() {
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int Window::run(const Options& o, Session& session, const std::vector<Command>& script) {
  WindowRun run(window_, renderer_, in_background_, o, session);
  if (o.script.empty()) {
    if (!o.autoplay) {
      run.play(nullptr);
      return 0;
    }
    Autoplay player(session, true);
    run.play([&player] { return player.before_frame(); });
    return 0;
  }
  ScriptRunner runner(session, script);
  runner.autoplay = job_autoplay(session);
  run.play([&runner] { return runner.before_frame(); });
  if (auto& e = runner.error()) {
    report_script_error(o.script, *e);
    return 2;
  }
  return 0;
}

}  // namespace host
