#pragma once
// Short words for the steps of the jobs' timed sequences, so each step reads as one line.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "engine/action.h"
#include "engine/timeline.h"

namespace steps {

// A timeline of `file` on `node`, paused at frame 0 until a step plays it.
inline eng::Timeline* paused(eng::Node* node, const std::string& file) {
  auto* t = eng::Timeline::attach(*node, file);
  t->hold(0);
  return t;
}

inline void once(eng::Timeline* t, const std::string& animation) {
  t->play(animation, false);
}
inline void loop(eng::Timeline* t, const std::string& animation) {
  t->play(animation, true);
}

// A step of a timed sequence: after `wait` seconds, `then`.
struct Timed {
  double wait;
  eng::ActionPtr then;
};

// The sequence of its steps, each written as one line of a braced list ending in a comma,
// and then `last` if given:
//   run(steps::timed({
//       {1, call(first)},
//       {0.5, call(second)},
//   }));
template <size_t N>
eng::ActionPtr timed(Timed (&&steps)[N], eng::ActionPtr last = nullptr) {
  std::vector<eng::ActionPtr> all;
  all.reserve(2 * N + 1);
  for (Timed& step : steps) {
    all.push_back(eng::act::wait(step.wait));
    all.push_back(std::move(step.then));
  }
  if (last) all.push_back(std::move(last));
  return eng::act::sequence(std::move(all));
}

}  // namespace steps
