#include "host/window_host.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdio>
#include <optional>

#include "engine/frame_painter.h"
#include "engine/sdl_canvas.h"
#include "engine/textures.h"
#include "engine/trace.h"
#include "host/run_play.h"
#include "host/step_clock.h"
#include "host/window_input.h"
#include "host/window_manager.h"

namespace host {
namespace {

// The game's own art, in the asset tree.
constexpr const char* kIcon = "icon.png";

}  // namespace

// Full screen keeps the desktop's mode; the game stretches onto it as onto any window size.
// Without a window manager nothing answers SDL's request for it: the window would keep its size
// while SDL reported the display's, and the game would draw for a screen it does not have,
// cropped. There the window itself is laid over its display, and given back its place after.
bool Window::full_screen() const {
  return windowed_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void Window::toggle_full_screen() {
  if (windowed_) {
    SDL_SetWindowSize(window_, windowed_->w, windowed_->h);
    SDL_SetWindowPosition(window_, windowed_->x, windowed_->y);
    windowed_.reset();
    return;
  }
  bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (full || has_window_manager(window_)) {
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
      eng::report_error(std::string("cannot switch full screen: ") + SDL_GetError());
    return;
  }
  SDL_Rect display, was;
  int index = SDL_GetWindowDisplayIndex(window_);
  if (index < 0 || SDL_GetDisplayBounds(index, &display) != 0) {
    eng::report_error(std::string("cannot switch full screen: ") + SDL_GetError());
    return;
  }
  SDL_GetWindowPosition(window_, &was.x, &was.y);
  SDL_GetWindowSize(window_, &was.w, &was.h);
  windowed_ = was;
  SDL_SetWindowPosition(window_, display.x, display.y);
  SDL_SetWindowSize(window_, display.w, display.h);
}

namespace {

// One run of the session in the window.
class WindowRun {
 public:
  WindowRun(Window& window, SDL_Renderer* renderer, bool& in_background, const Options& o,
            Session& session, RunPlay& run)
      : window_(window),
        run_(run),
        renderer_(renderer),
        session_(session),
        engine_(session.engine),
        canvas_(renderer, engine_.view().design),
        input_(
            [this](float fx, float fy) {
              // The whole window is the whole design space, whatever its size.
              eng::Size d = engine_.view().design;
              return eng::Vec2{fx * d.w, d.h * (1 - fy)};
            },
            in_background),
        follows_density_(!o.density),
        in_background_(in_background) {
    auto& director = engine_.director();
    if (!session_.to_background) session_.to_background = [&director] { director.pause(); };
    if (!session_.to_foreground) session_.to_foreground = [&director] { director.resume(); };
    engine_.host_writes_keys = true;
  }
  ~WindowRun() {
    engine_.host_writes_keys = false;
    engine_.write_keys();
  }
  WindowRun(const WindowRun&) = delete;
  WindowRun& operator=(const WindowRun&) = delete;

  // Plays until the window closes or the run is over.
  void play() {
    while (!over_) {
      SDL_Event e;
      if (in_background_) {
        // Nothing steps or draws until the window comes back, and the time away is not owed.
        engine_.write_keys();  // what the last step and going away changed
        if (SDL_WaitEvent(&e)) handle(e);
        while (SDL_PollEvent(&e)) handle(e);
        input_.deliver(engine_.touches(), WindowInput::Touch::none, lifecycle_hook());
        clock_.away();
        continue;
      }
      while (SDL_PollEvent(&e)) handle(e);
      input_.deliver(engine_.touches(), WindowInput::Touch::none, lifecycle_hook());
      for (int n = clock_.take(now()); n > 0 && !over_ && !in_background_; --n) advance();
      if (in_background_) continue;
      draw();
      wait(clock_.next_due());
    }
  }

 private:
  void advance() {
    if (run_.over()) {
      over_ = true;
      return;
    }
    input_.deliver(engine_.touches(),
                   touched_ahead_ ? WindowInput::Touch::none : WindowInput::Touch::next,
                   lifecycle_hook());
    touched_ahead_ = false;
    if (in_background_) return;
    if (!run_.before_step()) {
      over_ = true;
      return;
    }
    session_.frame();
  }

  // Once the frame is shown, the time until the next step is the window's own: the keys the
  // step changed are written and a coming scene's textures made then.
  void draw() {
    canvas_.begin_frame();
    engine_.view().frame = canvas_.output();
    // Pictures of the set the window's size wants from now on; what shows keeps its own until
    // replaced, drawn at the same size, so a resize or F11 moves nothing.
    if (follows_density_)
      engine_.textures().set_density(eng::picture_density(canvas_.output(), engine_.view().design));
    eng::paint_frame(engine_, canvas_);
    if (session_.window_overlay) session_.window_overlay(renderer_, canvas_, canvas_.output());
    SDL_RenderPresent(renderer_);
    engine_.write_keys();
    eng::prepare_coming_scene(engine_, canvas_);
  }

  // Until the performance counter reaches `until`, handles input as it comes. The next step's
  // touch reaches the game at once, so what it sets off (a tap making the next scene) runs in
  // this idle time, not in the next frame; the game still gets it between the same two steps.
  // A move waits for the step, so that the step sees the finger's latest point.
  void wait(double until) {
    for (;;) {
      if (!touched_ahead_ && !run_.over())
        touched_ahead_ = input_.deliver(engine_.touches(), WindowInput::Touch::next_unless_move,
                                        lifecycle_hook());
      double left = until - now();
      if (over_ || in_background_ || left <= 0) return;
      // Whole milliseconds rounded down, so that no wait ends past the step's time; the last
      // fraction of one is polled away.
      SDL_Event e;
      if (SDL_WaitEventTimeout(&e, int(left * 1000))) {
        handle(e);
        while (SDL_PollEvent(&e)) handle(e);
      }
    }
  }

  static double now() {
    return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
  }

  std::function<void(bool)> lifecycle_hook() {
    return [this](bool to_background) {
      in_background_ = to_background;
      auto& hook = to_background ? session_.to_background : session_.to_foreground;
      hook();
    };
  }

  void handle(const SDL_Event& e) {
    if (e.type == SDL_QUIT) over_ = true;
    if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_F12) shot();
    if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_F11)
      window_.toggle_full_screen();
    int w = 1, h = 1;
    SDL_GetWindowSize(window_.sdl_window(), &w, &h);
    input_.take(e, w, h);
  }

  void shot() {
    std::string name = "shot-" + std::to_string(engine_.director().frames());
    if (session_.save_shot(name))
      std::fprintf(stderr, "station: saved %s\n", (session_.shots / (name + ".png")).c_str());
  }

  Window& window_;
  RunPlay& run_;
  SDL_Renderer* renderer_;
  Session& session_;
  eng::Engine& engine_;
  eng::SdlCanvas canvas_;
  WindowInput input_;
  StepClock clock_;
  bool touched_ahead_ = false;  // the next step's touch has reached the game
  bool follows_density_;        // no --density
  bool& in_background_;
  bool over_ = false;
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
  // On a screen of more pixels than points (a high-density laptop's) the renderer draws at its
  // pixels rather than being magnified, and so takes the pictures at twice them.
  SDL_Window* window =
      SDL_CreateWindow("Station Jobs", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960, 640,
                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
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

void Window::set_icon(const eng::Files& files) {
  icon_tried_ = true;
  auto image = files.find(kIcon);
  SDL_Surface* icon = image ? IMG_Load(image->c_str()) : nullptr;
  if (!icon) {
    eng::report_error(std::string("cannot load the window icon ") + kIcon + ": " +
                      (image ? IMG_GetError() : "not in the asset tree"));
    return;
  }
  SDL_SetWindowIcon(window_, icon);
  SDL_FreeSurface(icon);
}

int Window::run(const Options& o, Session& session, const Script& script) {
  if (!icon_tried_) set_icon(session.engine.files());
  if (o.fullscreen && !full_screen()) toggle_full_screen();
  RunPlay play(o, session, script, false);
  WindowRun(*this, renderer_, in_background_, o, session, play).play();
  return play.status();
}

}  // namespace host
