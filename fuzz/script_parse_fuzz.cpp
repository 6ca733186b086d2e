// libFuzzer target: any bytes read as a script give commands or the error of one line, never
// a crash, a leak or undefined behaviour.
#include <optional>
#include <string>

#include "host/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::optional<host::ScriptError> error;
  host::parse_script(std::string(reinterpret_cast<const char*>(data), size), error);
  return 0;
}
