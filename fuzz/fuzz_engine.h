#pragma once
// The one engine a fuzz target keeps for all its inputs, on a temporary folder of its own.
#include <cstdlib>
#include <filesystem>

#include "engine/engine.h"
#include "engine/files.h"

namespace fuzz {

inline const std::filesystem::path& temp_folder() {
  static const std::filesystem::path dir = [] {
    auto made = eng::make_temp_folder("station-fuzz-");
    if (!made) std::abort();
    return *made;
  }();
  return dir;
}

inline eng::Engine& engine() {
  static eng::Engine engine(eng::Engine::Options{temp_folder(), temp_folder(), 1, nullptr});
  return engine;
}

}  // namespace fuzz
