// libFuzzer target: any bytes loaded as a scene file give a node tree or an error line, never
// a crash, a leak or undefined behaviour.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/scene_loader.h"

namespace {

std::filesystem::path temp_dir() {
  auto dir = eng::make_temp_folder("station-fuzz-");
  if (!dir) std::abort();
  return *dir;
}

eng::Engine& fuzz_engine() {
  static auto dir = temp_dir();
  static eng::Engine engine(eng::Engine::Options{dir, dir, 1, nullptr});
  return engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  eng::Engine& engine = fuzz_engine();
  auto root = eng::load_scene_bytes("fuzz.csb", {data, size});
  root.reset();
  eng::Node::collect_removed();
  engine.textures().remove_all();  // image names seen are cached; start each input afresh
  return 0;
}
