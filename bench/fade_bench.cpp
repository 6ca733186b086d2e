// The black of a fade over a design-size frame in SDL's software renderer: worked into the
// surface's pixels (the fast path and the plain one) against SDL's own blended fills.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "engine/darkening.h"

namespace {

constexpr int kWidth = 960, kHeight = 640;
constexpr uint8_t kBlack = 153;  // 60 %

// Argument 0: darken(), 1: darken_plain(), 2: SDL_RenderFillRectF, 3: SDL_RenderGeometry.
void FadeBlackOverAFrame(benchmark::State& state) {
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  SDL_FillRect(surface, nullptr, 0xff3080c0);
  SDL_Vertex v[4] = {};
  float corner[4][2] = {{0, 0}, {kWidth, 0}, {kWidth, kHeight}, {0, kHeight}};
  for (int i = 0; i < 4; ++i) v[i] = {{corner[i][0], corner[i][1]}, {0, 0, 0, kBlack}, {0, 0}};
  const int quad[6] = {0, 1, 2, 0, 2, 3};
  SDL_FRect all{0, 0, kWidth, kHeight};
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, kBlack);
  auto* pixels = static_cast<uint32_t*>(surface->pixels);
  for (auto _ : state) {
    switch (state.range(0)) {
      case 0:
        eng::darken(pixels, size_t(kWidth) * kHeight, kBlack);
        break;
      case 1:
        eng::darken_plain(pixels, size_t(kWidth) * kHeight, kBlack);
        break;
      case 2:
        SDL_RenderFillRectF(renderer, &all);
        break;
      case 3:
        SDL_RenderGeometry(renderer, nullptr, v, 4, quad, 6);
        break;
    }
    SDL_RenderFlush(renderer);
    // Keeps the frame from going black, so every round works on the same kind of pixels.
    state.PauseTiming();
    SDL_FillRect(surface, nullptr, 0xff3080c0);
    state.ResumeTiming();
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}
BENCHMARK(FadeBlackOverAFrame)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace
