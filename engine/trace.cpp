#include "engine/trace.h"

#include <cstdio>
#include <mutex>

namespace eng {
namespace {
std::mutex sink_mutex;
TraceSink current_sink;
}  // namespace

void set_trace_sink(TraceSink sink) {
  std::lock_guard lock(sink_mutex);
  current_sink = std::move(sink);
}

void trace(std::string_view ev, std::initializer_list<TraceField> fields) {
  std::lock_guard lock(sink_mutex);
  if (current_sink) current_sink(ev, fields);
}

void report_error(const std::string& text) {
  std::fprintf(stderr, "station: %s\n", text.c_str());
  trace("error", {{"text", text}});
}

}  // namespace eng
