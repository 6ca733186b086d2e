#pragma once
// Short words for the steps of the jobs' timed sequences, so each step reads as one line.
#include <string>

#include "engine/timeline.h"

namespace steps {

inline void once(eng::Timeline* t, const std::string& animation) {
  t->play(animation, false);
}
inline void loop(eng::Timeline* t, const std::string& animation) {
  t->play(animation, true);
}

}  // namespace steps
