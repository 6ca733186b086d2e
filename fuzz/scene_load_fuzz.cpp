// libFuzzer target: any bytes loaded as a scene file give a node tree or an error line, never
// a crash, a leak or undefined behaviour.
#include <memory>

#include "engine/scene_loader.h"
#include "fuzz/fuzz_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  eng::Engine& engine = fuzz::engine();
  auto root = eng::load_scene_bytes("fuzz.csb", {data, size});
  root.reset();
  eng::Node::collect_removed();
  engine.textures().remove_all();  // image names seen are cached; start each input afresh
  return 0;
}
