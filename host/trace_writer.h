#pragma once
// Writes the trace as JSON lines, one event a line, as it happens.
#include <atomic>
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
  // Why a line of the trace could not be written, or "" while every line was.
  std::string failure() const;

 private:
  FILE* out_ = nullptr;
  bool owned_ = false;
  std::atomic<int> failed_errno_{0};  // of the first line that could not be written
};

}  // namespace host
