// The page's frames around a scene change, on this machine's processor: no thread decodes
// ahead, so the canvas decodes the coming scene's images while it prepares them, in what is
// left of 10 ms of each browser frame, and two browser frames go by for each step (a 60 Hz
// screen), the second one with no step and no drawing. Reports the longest browser frame of
// the change (its step, drawing and preparing) against a steady one: a tablet several times
// slower multiplies both.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>

#include "bench/game_engine.h"
#include "engine/frame_painter.h"
#include "engine/sdl_canvas.h"
#include "framework/navigation.h"
#include "scenes/main_menu.h"
#include "scenes/selection.h"

namespace {

using Clock = std::chrono::steady_clock;

// The page's own figures (web/browser_run.cpp).
constexpr double kMsWithPreparing = 10;
constexpr double kMostMsBeforePreparing = 8;

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Page : bench::GameEngine {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 960, 640, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  std::unique_ptr<eng::SdlCanvas> canvas =
      std::make_unique<eng::SdlCanvas>(renderer, engine->view().design, surface);

  Page() { canvas->decode_while_preparing(); }
  ~Page() {
    canvas.reset();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  // One browser frame: a step and its drawing if `steps`, then the coming scene's share.
  double frame(bool steps, const std::function<void()>& before = {}) {
    auto start = Clock::now();
    if (before) before();
    if (steps) {
      engine->director().step();
      canvas->begin_frame();
      eng::paint_frame(*engine, *canvas);
      SDL_RenderPresent(renderer);
    }
    double taken = ms_since(start);
    if (taken < kMostMsBeforePreparing) {
      canvas->set_prepare_time(std::chrono::microseconds(int((kMsWithPreparing - taken) * 1000)));
      eng::prepare_coming_scene(*engine, *canvas);
    }
    return ms_since(start);
  }
  // The longest browser frame of `steps` steps.
  double longest(int steps) {
    double most = 0;
    for (int i = 0; i < steps; ++i) most = std::max({most, frame(true), frame(false)});
    return most;
  }
};

constexpr int kSettleSteps = 45;
constexpr int kSteadySteps = 15;

// Argument 0: the main menu into the selection; n: the selection into job n. Each run's
// longest frame of the change and of the steady scenes; the fastest run of each counts.
void PageSceneChangeWorstFrame(benchmark::State& state) {
  int n = int(state.range(0));
  framework::SceneFactory to =
      n == 0 ? &GamePlaySceneSelection::createScene : framework::job_factory(n);
  framework::SceneFactory from =
      n == 0 ? &MainMenu::createScene : &GamePlaySceneSelection::createScene;
  if (!to) return state.SkipWithError("job not built");
  double worst = 1e9, steady = 1e9, making = 1e9;
  for (auto _ : state) {
    Page page;
    auto& director = page.engine->director();
    director.run_first(from());
    page.longest(kSettleSteps);
    double steady_old = page.longest(kSteadySteps);
    // The frame whose step's tap makes the scene, then the others of the change.
    double made = page.frame(true, [&] { director.replace(to()); });
    double change = page.frame(false);
    while (director.in_transition()) change = std::max(change, page.longest(1));
    change = std::max(change, page.longest(2));
    page.longest(kSettleSteps);
    double steady_new = page.longest(kSteadySteps);
    worst = std::min(worst, change);
    making = std::min(making, made);
    steady = std::min(steady, std::max(steady_old, steady_new));
  }
  state.counters["making_ms"] = making;
  state.counters["worst_after_ms"] = worst;
  state.counters["steady_ms"] = steady;
  state.counters["worst_after_per_steady"] = worst / steady;
}
BENCHMARK(PageSceneChangeWorstFrame)
    ->DenseRange(0, 6)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
