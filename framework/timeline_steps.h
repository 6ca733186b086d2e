#pragma once
// Short words for the steps of the jobs' timed sequences, so each step reads as one line.
#include <string>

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

}  // namespace steps
