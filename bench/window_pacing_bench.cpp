// How evenly the window shows a scene change: the built-in player plays the launch, the main
// menu and the selection into the first job in a real window (the display there is; SDL's
// offscreen driver without one), on the wall clock, and each frame's time is taken as it is
// presented (the overlay is drawn last, just before). For every fade, the longest gap
// between two presented frames while it darkens and while it lightens, and how many frames
// of the lightening repeat the last one's darkness or skip a level (two steps in one frame):
// an even fade shows one level a frame, 1/30 s apart. Over the whole run, the share of
// intervals between presented frames longer than 34 ms (a frame shown late).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/game_engine.h"
#include "engine/read_ahead.h"
#include "engine/textures.h"
#include "host/run.h"
#include "host/window_host.h"

namespace {

struct Shown {
  double at;   // seconds, as presented
  float dark;  // the fade's darkness in that frame
};

struct Pacing {
  double worst_darkening_ms = 0, worst_lightening_ms = 0;
  int lightening_frames = 0, repeated = 0, skipped = 0;
  double late_percent = 0;
};

Pacing pacing(const std::vector<Shown>& shown) {
  Pacing p;
  const double level = 1.0 / (eng::Director::kFade / 2 / eng::Director::kStep);
  int late = 0;
  for (size_t i = 1; i < shown.size(); ++i) late += shown[i].at - shown[i - 1].at > 0.034;
  if (shown.size() > 1) p.late_percent = 100.0 * late / double(shown.size() - 1);
  for (size_t i = 2; i < shown.size(); ++i) {
    float was = shown[i - 1].dark, is = shown[i].dark;
    if (was == 0 && is == 0) continue;
    double gap_ms = (shown[i].at - shown[i - 1].at) * 1000;
    if (is > was) {
      p.worst_darkening_ms = std::max(p.worst_darkening_ms, gap_ms);
      continue;
    }
    p.worst_lightening_ms = std::max(p.worst_lightening_ms, gap_ms);
    ++p.lightening_frames;
    // The darkest level shows twice, once each way; any other repeat is a frame shown late.
    if (is == was && shown[i - 2].dark >= was) ++p.repeated;
    if (was - is > 1.5 * level) ++p.skipped;
  }
  return p;
}

void WindowFadePacing(benchmark::State& state) {
  for (auto _ : state) {
    bench::GameEngine game;
    std::string why;
    auto window = host::Window::open(why);
    if (!window) {
      setenv("SDL_VIDEODRIVER", "offscreen", 1);
      window = host::Window::open(why);
    }
    if (!window) {
      state.SkipWithError(why.c_str());
      return;
    }
    auto& engine = *game.engine;
    engine.textures().decode_ahead();  // as station's window does
    eng::read_asset_files_ahead(engine);
    host::Session session(engine, {});
    std::vector<Shown> shown;
    const double ticks = double(SDL_GetPerformanceFrequency());
    session.window_overlay = [&](SDL_Renderer*, eng::Canvas&, eng::Size) {
      shown.push_back(
          {double(SDL_GetPerformanceCounter()) / ticks, engine.director().fade_darkness()});
    };
    host::launch_game(session);
    host::Options o;
    o.autoplay = true;
    o.seconds = 24;  // the launch, the menu, the selection and into the first job
    window->run(o, session, {});
    Pacing p = pacing(shown);
    state.counters["worst_darkening_ms"] = p.worst_darkening_ms;
    state.counters["worst_lightening_ms"] = p.worst_lightening_ms;
    state.counters["lightening_frames"] = p.lightening_frames;
    state.counters["repeated"] = p.repeated;
    state.counters["skipped"] = p.skipped;
    state.counters["late_percent"] = p.late_percent;
    engine.director().shutdown();
  }
}
BENCHMARK(WindowFadePacing)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
