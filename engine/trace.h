#pragma once
// Observable events of a run (sounds, messages, keys, scene changes, errors) go to one sink
// that the host installs; the engine and the game only report them.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace eng {

using TraceValue = std::variant<bool, int64_t, double, std::string>;
struct TraceField {
  const char* name;
  TraceValue value;
};
using TraceSink = std::function<void(std::string_view ev, std::initializer_list<TraceField>)>;

// Installs the sink (or none); thread-safe, since the bridge reports from other threads.
void set_trace_sink(TraceSink sink);
void trace(std::string_view ev, std::initializer_list<TraceField> fields = {});

// One clear line on standard error naming what went wrong and where; also an "error" event.
void report_error(const std::string& text);
// The same for news that is not an error (a fault that has cleared): a "note" event.
void report_note(const std::string& text);

// The game time of the running director, for stamping events: it outlives any engine, so a
// sink may read it from any thread at any moment.
double trace_time();
void set_trace_time(double seconds);

}  // namespace eng
