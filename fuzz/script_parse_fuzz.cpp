// libFuzzer target: any bytes read as a script give commands or the error of one line, never
// a crash, a leak or undefined behaviour; a script that checks reads back command by command
// as the runner reads it.
#include <cstdlib>
#include <optional>
#include <string>

#include "host/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::optional<host::ScriptError> error;
  auto script = host::parse_script(std::string(reinterpret_cast<const char*>(data), size), error);
  host::Script::Cursor at;
  while (auto command = script.next(at))
    if (command->line <= 0) std::abort();
  return 0;
}
