#pragma once
// The shop's own words for the steps of its sequences, besides the framework's.
#include <string>

#include "engine/timeline.h"
#include "framework/timeline_steps.h"

namespace shopping {

using steps::loop;
using steps::once;

inline void walk(eng::Timeline* t) {
  loop(t, "Walking");
}
// Frame 220 of a character's walking timeline is its standing pose.
inline void standStill(eng::Timeline* t) {
  t->hold(220);
}

}  // namespace shopping
