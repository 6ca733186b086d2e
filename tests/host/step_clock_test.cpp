// The steps a host's wall clock owes: one at once, one a step's time after, a stall caught up
// by at most a few, and time away not owed at all.
#include "host/step_clock.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/director.h"

namespace {

constexpr double kStep = eng::Director::kStep;

// The steps each take() gives at these times (in steps), an away() before each time marked
// in `away_before`.
std::vector<int> steps_at(const std::vector<double>& times, const std::vector<bool>& away_before) {
  host::StepClock clock;
  std::vector<int> out;
  for (size_t i = 0; i < times.size(); ++i) {
    if (i < away_before.size() && away_before[i]) clock.away();
    out.push_back(clock.take(100 + times[i] * kStep));
  }
  return out;
}

TEST(StepClockTest, OwesOneStepAStepsTimeAndAtMostAFewAfterAStall) {
  struct {
    const char* what;
    std::vector<double> times;
    std::vector<bool> away_before;
    std::vector<int> steps;
  } cases[] = {
      {"one step at once, then one a step", {0, 0.5, 1.01, 1.5, 2.02}, {}, {1, 0, 1, 0, 1}},
      {"a screen twice the step rate", {0, 0.5, 1.01, 1.51, 2.02, 2.52}, {}, {1, 0, 1, 0, 1, 0}},
      {"what is owed adds up", {0, 0.6, 1.2, 1.8, 2.4}, {}, {1, 0, 1, 0, 1}},
      {"a stall catches up four steps", {0, 3.01}, {}, {1, 3}},
      {"a longer stall is dropped after four", {0, 10.01, 11.02}, {}, {1, 4, 1}},
      {"back from away steps once",
       {0, 1.01, 300, 300.5, 301.02},
       {false, false, true},
       {1, 1, 1, 0, 1}},
      {"away at once", {0, 40}, {true, true}, {1, 1}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(steps_at(c.times, c.away_before), c.steps);
  }
}

TEST(StepClockTest, TheNextStepIsDueAStepAfterTheLastOneOwed) {
  host::StepClock clock;
  EXPECT_EQ(clock.take(10), 1);
  EXPECT_DOUBLE_EQ(clock.next_due(), 10 + kStep);
  EXPECT_EQ(clock.take(10 + kStep * 1.25), 1);
  EXPECT_DOUBLE_EQ(clock.next_due(), 10 + kStep * 2);
  // A wait that ends a little early owes nothing yet; the next one ends on time.
  EXPECT_EQ(clock.take(10 + kStep * 1.9), 0);
  EXPECT_DOUBLE_EQ(clock.next_due(), 10 + kStep * 2);
}

}  // namespace
