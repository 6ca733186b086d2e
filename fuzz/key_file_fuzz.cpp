// libFuzzer target: any bytes found as the key-value file load as keys or as a damaged file
// kept aside, never a crash, a leak or undefined behaviour.
#include <cstdio>
#include <filesystem>

#include "engine/store.h"
#include "fuzz/fuzz_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto file = fuzz::temp_folder() / "keys.json";
  std::error_code ec;
  std::filesystem::remove(std::filesystem::path(file) += ".damaged", ec);
  FILE* f = std::fopen(file.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  eng::Store store(file);
  store.get_int("adData", 0);
  store.set_bool("soundState", true);  // written back with whatever it kept
  store.flush();
  return 0;
}
