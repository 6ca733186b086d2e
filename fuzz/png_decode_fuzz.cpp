// libFuzzer target: any bytes found as an image of the game are measured and decoded as the
// game does (the header check, then libpng on the decoding path), or reported as broken:
// never a crash, an abort on a header's huge size, a leak or undefined behaviour.
#include <cstdio>

#include "engine/textures.h"
#include "fuzz/fuzz_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto file = fuzz::temp_folder() / "image.png";
  FILE* f = std::fopen(file.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  auto& textures = fuzz::engine().textures();
  textures.remove_all();  // the file is read anew each time
  textures.get(file.string())->pixels();
  return 0;
}
