/*
 * Turns elapsed time into whole steps, carrying the remainder between take() calls.
 */
#include "host/step_clock.h"

#include "engine/director.h"

namespace host {

int StepClock::take(double now) {
  const double step = eng::Director::kStep;
  if (!started_) {
    started_ = true;
    last_ = now;
    owed_ = 0;
    return 1;
  }
  owed_ += now - last_;
  last_ = now;
  int steps = 0;
  while (owed_ >= step) {
    // Of 5.5 steps owed, four run and 1.5 are dropped.
    if (steps == kMostCatchUpSteps) {
      owed_ = 0;
      break;
    }
    ++steps;
    owed_ -= step;
  }
  return steps;
}

void StepClock::away() {
  started_ = false;
}

double StepClock::next_due() const {
  // Time already owed brings the next step nearer.
  return last_ + eng::Director::kStep - owed_;
}

}  // namespace host
