#pragma once
// The game's fixed steps against a host's wall clock: one step at once, then one for every
// step's length of time that passes. After a stall (a slow frame, a dragged window) at most
// kMostCatchUpSteps catch up at once and the rest of the lost time is dropped rather than
// fast-forwarded. Time away (hidden, minimised, held in portrait) is not owed at all: the
// first frame back steps at most once.
namespace host {

class StepClock {
 public:
  static constexpr int kMostCatchUpSteps = 4;

  // The steps owed at `now` (seconds on any steady clock), counted as run.
  int take(double now);
  // Whatever time passes from here to the next take() is not owed: that one steps once.
  void away();
  // When the next step is due, on the clock of take()'s `now`.
  double next_due() const;

 private:
  bool started_ = false;  // take() has been called since the start or the last away()
  double last_ = 0;       // take()'s last `now`
  double owed_ = 0;       // seconds owed after it, less than a step
};

}  // namespace host
