/*
 * Gathers a line for each output a run lost, prints them and settles the exit status.
 */
#include "host/lost_output.h"

#include <cstdio>

#include "engine/store.h"
#include "host/trace_writer.h"

namespace host {

void LostOutput::add(std::string line) {
  lines_.push_back(std::move(line));
}

void LostOutput::add_keys(const eng::Store& store) {
  if (store.failing() || store.frozen())
    add("the keys are not saved in " + store.file().string() + " (the reason is above)");
}

void LostOutput::add_trace(const TraceWriter& trace, const std::string& file) {
  if (auto why = trace.failure(); !why.empty())
    add("the trace " + file + " is incomplete (" + why + ")");
}

int LostOutput::report(int status) const {
  for (auto& line : lines_) std::fprintf(stderr, "station: %s\n", line.c_str());
  // Lost output turns only 0 into 1: a status of 2 stays 2, and without lines the status passes
  // through.
  return status == 0 && !lines_.empty() ? 1 : status;
}

}  // namespace host
