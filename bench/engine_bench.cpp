#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "engine/action.h"
#include "engine/engine.h"
#include "engine/scene.h"

namespace {

std::filesystem::path temp_dir() {
  auto dir = eng::make_temp_folder("station-bench-");
  if (!dir) std::abort();
  return *dir;
}

// One fixed step of 2,000 nodes, each running a looping sequence of moves and fades.
void StepOf2000AnimatedNodes(benchmark::State& state) {
  auto dir = temp_dir();
  {
    eng::Engine engine({dir, dir, 1, nullptr});
    auto scene = std::make_unique<eng::Scene>("Bench");
    for (int i = 0; i < 2000; ++i) {
      auto* n = scene->add(std::make_unique<eng::Node>());
      n->set_position(float(i % 960), float(i % 640));
      using namespace eng::act;
      n->run(forever(
          seq(move_to(0.5, {100, 100}), fade_out(0.3), move_to(0.5, {800, 500}), fade_in(0.3))));
    }
    engine.director().run_first(std::move(scene));
    for (auto _ : state) engine.director().step();
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(StepOf2000AnimatedNodes)->Unit(benchmark::kMicrosecond);

// A key write as the game makes it: set, then the end-of-frame flush to disk.
void StoreWriteAndFlush(benchmark::State& state) {
  auto dir = temp_dir();
  {
    eng::Store store(dir / "keys.json");
    // About as many keys as a run of the game holds.
    for (int i = 0; i < 60; ++i) store.set_bool("key" + std::to_string(i), true);
    int i = 0;
    for (auto _ : state) {
      store.set_int("HandPointerPosition", i++ % 7);
      store.flush();
    }
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(StoreWriteAndFlush)->Unit(benchmark::kMicrosecond);

void StoreWriteInMemory(benchmark::State& state) {
  auto dir = temp_dir();
  {
    eng::Store store(dir / "keys.json");
    int i = 0;
    for (auto _ : state) store.set_int("HandPointerPosition", i++ % 7);
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(StoreWriteInMemory);

}  // namespace
