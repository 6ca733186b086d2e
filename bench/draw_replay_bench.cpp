// Our drawing of real job frames against replaying the same SDL calls raw, side by side in
// one run: what the node walk, the transforms and the texture look-ups add to the renderer.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "bench/game_engine.h"
#include "engine/engine.h"
#include "engine/frame_painter.h"
#include "engine/sdl_call.h"
#include "engine/sdl_canvas.h"
#include "framework/navigation.h"

namespace {

using Clock = std::chrono::steady_clock;

// Frames of each job are recorded this many steps apart, after the intro has run a while.
constexpr int kSettleSteps = 45;
constexpr int kFrames = 8;
constexpr int kStepsApart = 10;
constexpr int kRepeats = 5;

template <typename F>
double ms_of(F&& f) {
  auto start = Clock::now();
  f();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Argument n: job n. At each recorded frame, our drawing and the raw replay of its calls
// alternate; each counts at its fastest of the repeats, summed over the frames.
void JobFrameAgainstRawReplay(benchmark::State& state) {
  auto factory = framework::job_factory(int(state.range(0)));
  if (!factory) {
    state.SkipWithError("job not built");
    return;
  }
  double ours = 0, raw = 0;
  size_t calls = 0;
  bool same = true;
  {
    bench::GameEngine game;
    eng::Engine& engine = *game.engine;
    eng::Size design = engine.view().design;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, int(design.w), int(design.h), 32,
                                                          SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    {
      eng::SdlCanvas canvas(renderer, design, surface);
      auto draw_ours = [&] {
        canvas.begin_frame();
        eng::paint_frame(engine, canvas);
        SDL_RenderPresent(renderer);
      };
      engine.director().run_first(factory());
      for (int i = 0; i < kSettleSteps; ++i) engine.director().step();
      std::vector<eng::SdlCall> recorded;
      std::vector<uint8_t> picture(size_t(surface->pitch) * size_t(surface->h));
      for (auto _ : state) {
        for (int f = 0; f < kFrames; ++f) {
          for (int i = 0; i < kStepsApart; ++i) engine.director().step();
          recorded.clear();
          canvas.record_calls(&recorded);
          draw_ours();
          canvas.record_calls(nullptr);
          std::memcpy(picture.data(), surface->pixels, picture.size());
          auto draw_raw = [&] {
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
            for (const auto& call : recorded) eng::issue(renderer, call);
            SDL_RenderPresent(renderer);
          };
          double best_ours = 1e9, best_raw = 1e9;
          for (int r = 0; r < kRepeats; ++r) {
            best_ours = std::min(best_ours, ms_of(draw_ours));
            best_raw = std::min(best_raw, ms_of(draw_raw));
          }
          same = same && std::memcmp(picture.data(), surface->pixels, picture.size()) == 0;
          ours += best_ours;
          raw += best_raw;
          calls += recorded.size();
        }
      }
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  if (!same) {
    state.SkipWithError("the raw replay draws another picture");
    return;
  }
  double frames = double(state.iterations()) * kFrames;
  state.counters["ours_ms"] = ours / frames;
  state.counters["raw_ms"] = raw / frames;
  state.counters["calls"] = double(calls) / frames;
  state.counters["ours_per_raw"] = ours / raw;
}
BENCHMARK(JobFrameAgainstRawReplay)->DenseRange(1, 6)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
