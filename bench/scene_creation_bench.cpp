// Creating a scene of the game (its factory, then the change that enters it) on the built
// asset tree, as the frame of a tap pays for it: the first visit in a new engine, and a
// later one, after the engine has made it before. The first visit both as the headless host
// makes it and after the asset files were read ahead, as the window's engine has them.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "bench/game_engine.h"
#include "engine/engine.h"
#include "engine/read_ahead.h"
#include "framework/navigation.h"
#include "scenes/selection.h"

namespace {

struct Station : bench::GameEngine {
  explicit Station(bool read_ahead = false) {
    if (read_ahead) eng::read_asset_files_ahead(*engine);
    engine->director().run_first(GamePlaySceneSelection::createScene());
    engine->director().step();
  }
  void create(framework::SceneFactory make) { engine->director().replace(make()); }
  void finish_change() {
    while (engine->director().in_transition()) engine->director().step();
  }
};

framework::SceneFactory factory(int n) {
  return n == 0 ? &GamePlaySceneSelection::createScene : framework::job_factory(n);
}

// First argument 0: the selection; n: job n. Second: 1 with the files read ahead.
void CreateSceneFirstVisit(benchmark::State& state) {
  auto make = factory(int(state.range(0)));
  if (!make) return state.SkipWithError("job not built");
  for (auto _ : state) {
    state.PauseTiming();
    auto station = std::make_unique<Station>(state.range(1) == 1);
    state.ResumeTiming();
    station->create(make);
    state.PauseTiming();
    station.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(CreateSceneFirstVisit)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 6, 1), {0, 1}})
    ->Unit(benchmark::kMicrosecond);

void CreateSceneLaterVisit(benchmark::State& state) {
  auto make = factory(int(state.range(0)));
  if (!make) return state.SkipWithError("job not built");
  Station station;
  for (auto _ : state) {
    station.create(make);
    state.PauseTiming();
    station.finish_change();
    state.ResumeTiming();
  }
}
BENCHMARK(CreateSceneLaterVisit)->DenseRange(0, 6)->Unit(benchmark::kMicrosecond);

}  // namespace

void WalkAssetTree(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(eng::Files(STATION_ASSETS, "/tmp"));
}
BENCHMARK(WalkAssetTree)->Unit(benchmark::kMicrosecond);
