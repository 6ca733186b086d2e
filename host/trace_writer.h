#pragma once
// Writes the trace as JSON lines, one event a line, as it happens.
#include <cstdio>
#include <functional>
#include <string>

namespace host {

class TraceWriter {
 public:
  // `target` is a file name or "-" for standard output; `clock` gives the game time.
  TraceWriter(const std::string& target, std::function<double()> clock);
  ~TraceWriter();
  bool ok() const { return out_ != nullptr; }

 private:
  FILE* out_ = nullptr;
  bool owned_ = false;
};

}  // namespace host
