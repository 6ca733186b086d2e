#pragma once
// Short words for the steps of the job's action sequences, so each reads as one line.
#include <string>

#include "engine/timeline.h"

namespace shopping {

inline void once(eng::Timeline* t, const std::string& animation) {
  t->play(animation, false);
}
inline void loop(eng::Timeline* t, const std::string& animation) {
  t->play(animation, true);
}
inline void walk(eng::Timeline* t) {
  loop(t, "Walking");
}
// Frame 220 of a character's walking timeline is its standing pose.
inline void standStill(eng::Timeline* t) {
  t->hold(220);
}

}  // namespace shopping
