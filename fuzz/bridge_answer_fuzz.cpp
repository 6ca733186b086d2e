// libFuzzer target: any bytes arriving as an answer of the Java side go through the real
// message handler and give key writes or an error line, never a crash, a leak or undefined
// behaviour.
#include <string_view>

#include "bridge/java_link.h"
#include "fuzz/fuzz_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::engine();
  bridge::receive_from_java({reinterpret_cast<const char*>(data), size});
  return 0;
}
