// libFuzzer target: any bytes read as a particle description give a description and error
// lines, never a crash, a leak or undefined behaviour.
#include <string_view>

#include "engine/particle_description.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  eng::parse_particle_description({reinterpret_cast<const char*>(data), size}, "fuzz.plist");
  return 0;
}
