/*
 * Passes events to one replaceable sink and holds a game time that is read without the lock.
 */
#include "engine/trace.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace eng {
namespace {
std::mutex sink_mutex;
TraceSink current_sink;
std::atomic<double> game_time{0};
}  // namespace

void set_trace_sink(TraceSink sink) {
  std::lock_guard lock(sink_mutex);
  current_sink = std::move(sink);
}

void trace(std::string_view ev, std::initializer_list<TraceField> fields) {
  // Held during the sink's call, so events arrive one at a time; the mutex is not recursive, so a
  // sink must not call trace(), report_error() or set_trace_sink() itself.
  std::lock_guard lock(sink_mutex);
  if (current_sink) current_sink(ev, fields);
}

void report_error(const std::string& text) {
  std::fprintf(stderr, "station: %s\n", text.c_str());
  trace("error", {{"text", text}});
}

void report_note(const std::string& text) {
  std::fprintf(stderr, "station: %s\n", text.c_str());
  trace("note", {{"text", text}});
}

double trace_time() {
  return game_time.load();
}

void set_trace_time(double seconds) {
  game_time = seconds;
}

}  // namespace eng
