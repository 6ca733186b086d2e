// The texture memory of the whole game played by the built-in player, at each density of the
// pictures: the most the drawing holds in each scene (textures of what is shown and of the
// scene coming in a fade), sampled every few frames as a screen draws them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>

#include "bench/game_engine.h"
#include "engine/offscreen_frame.h"
#include "engine/scene.h"
#include "host/autoplay.h"
#include "host/frame_writers.h"
#include "host/run.h"
#include "host/session.h"
#include "host/standin_overlay.h"

namespace {

// Frames between two drawings: textures stay while their images are held, so a scene's most
// is seen although most frames are not drawn.
constexpr int kDrawEvery = 10;

void TextureMemoryOfTheBusiestScene(benchmark::State& state) {
  int density = int(state.range(0));
  std::map<std::string, double> most;  // bytes, by scene
  for (auto _ : state) {
    bench::GameEngine game;
    game.engine->textures().set_density(density);
    host::Session session(*game.engine, {});
    // As the headless host has it: the photo is taken on this frame too.
    auto frames = host::install_frame_writers(session, false);
    eng::OffscreenFrame& frame = *frames;
    eng::follow_density(*game.engine, frame);
    // As station has it: the Java side without adverts, which reports videos watched at once.
    std::optional<host::JavaStandin> java_side;
    host::install_java_side(session, host::Options::JavaSide::ad_free,
                            host::JavaStandin::Clock::game, java_side);
    host::launch_game(session);
    host::Autoplay player(session, true);
    for (int n = 0; player.before_frame(); ++n) {
      session.frame();
      if (n % kDrawEvery) continue;
      frame.render();
      frame.prepare_coming_scene();
      auto* scene = game.engine->director().scene();
      auto& bytes = most[scene ? scene->label() : ""];
      bytes = std::max(bytes, frame.texture_bytes());
    }
    if (player.failed()) state.SkipWithError("the built-in player did not finish the game");
  }
  auto busiest = std::max_element(most.begin(), most.end(),
                                  [](auto& a, auto& b) { return a.second < b.second; });
  if (busiest == most.end()) return;
  state.SetLabel(busiest->first);
  state.counters["busiest_MB"] = busiest->second / 1e6;
  for (auto& [scene, bytes] : most) state.counters[scene + "_MB"] = bytes / 1e6;
}
BENCHMARK(TextureMemoryOfTheBusiestScene)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
