#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "engine/engine.h"
#include "engine/offscreen_frame.h"
#include "engine/scene.h"
#include "engine/sprite.h"

namespace {

// A 96 x 96 image with a soft alpha edge, like the game's placeholder art.
void write_ball(const std::filesystem::path& file) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 96, 96, 32, SDL_PIXELFORMAT_ARGB8888);
  auto* px = static_cast<Uint32*>(s->pixels);
  for (int y = 0; y < 96; ++y)
    for (int x = 0; x < 96; ++x) {
      int d2 = (x - 48) * (x - 48) + (y - 48) * (y - 48);
      Uint8 a = d2 < 40 * 40 ? 255 : d2 < 48 * 48 ? 128 : 0;
      px[y * 96 + x] = SDL_MapRGBA(s->format, Uint8(x * 2), 120, Uint8(y * 2), a);
    }
  IMG_SavePNG(s, file.c_str());
  SDL_FreeSurface(s);
}

// 200 sprites, rotated, scaled, tinted and half of them translucent, through the software
// renderer at 960 x 640: one frame, or one frame written as a PNG screenshot.
template <bool kToPng>
void FrameOf200Sprites(benchmark::State& state) {
  auto made = eng::make_temp_folder("station-bench-");
  if (!made) std::abort();
  std::filesystem::path dir = *made;
  write_ball(dir / "ball.png");
  {
    eng::Engine engine({dir, dir, 1, nullptr});
    auto scene = std::make_unique<eng::Scene>("Bench");
    for (int i = 0; i < 200; ++i) {
      auto* s = scene->add(eng::Sprite::make("ball.png"), i % 3);
      s->set_position(float(i * 37 % 960), float(i * 53 % 640));
      s->set_rotation(float(i * 7 % 360));
      s->set_scale(0.5f + float(i % 5) * 0.25f);
      s->set_color({255, uint8_t(155 + i % 100), 200});
      s->set_opacity(i % 2 ? 255 : 160);
    }
    engine.director().run_first(std::move(scene));
    eng::OffscreenFrame frame(engine, {960, 640});
    for (auto _ : state) {
      if constexpr (kToPng) {
        frame.write_png(dir / "shot.png");
      } else {
        frame.render();
      }
    }
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(FrameOf200Sprites<false>)->Name("FrameOf200Sprites")->Unit(benchmark::kMillisecond);
BENCHMARK(FrameOf200Sprites<true>)->Name("ScreenshotOf200Sprites")->Unit(benchmark::kMillisecond);

}  // namespace
