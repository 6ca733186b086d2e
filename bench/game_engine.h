#pragma once
// An engine on the built asset tree with the game's search paths, writing into a scratch
// folder of its own that goes with it, in a process that keeps memory as the hosts' does.
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/composition_root.h"
#include "engine/engine.h"
#include "host/memory.h"

namespace bench {

struct GameEngine {
  std::filesystem::path data;
  std::unique_ptr<eng::Engine> engine;

  GameEngine() {
    // As the window's process has it.
    static const bool warm = (host::keep_freed_memory(), host::warm_heap(64 << 20), true);
    (void)warm;
    auto made = eng::make_temp_folder("station-bench-");
    if (!made) std::abort();
    data = *made;
    engine = std::make_unique<eng::Engine>(eng::Engine::Options{STATION_ASSETS, data, 1, nullptr});
    for (const char* p : {"Armatures", "misc", "scenes", "sounds", "promotion"})
      engine->files().add_search_path(p);
    app::compose();
  }
  ~GameEngine() {
    engine->director().shutdown();
    engine.reset();
    std::filesystem::remove_all(data);
  }
  GameEngine(const GameEngine&) = delete;
  GameEngine& operator=(const GameEngine&) = delete;
};

}  // namespace bench
