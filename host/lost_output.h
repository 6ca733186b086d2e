#pragma once
// What a run could not write, one line each, reported as it ends: a run that lost output says
// which and does not end as a success. Every host ends its run through one.
#include <string>
#include <vector>

namespace eng {
class Store;
}

namespace host {

class TraceWriter;

class LostOutput {
 public:
  void add(std::string line);
  // The keys, if the store could not write them.
  void add_keys(const eng::Store& store);
  // The trace written to `file`, if it is incomplete.
  void add_trace(const TraceWriter& trace, const std::string& file);
  // Says every line on standard error; the run's status: `status`, or 1 in place of a success.
  int report(int status) const;

 private:
  std::vector<std::string> lines_;
};

}  // namespace host
