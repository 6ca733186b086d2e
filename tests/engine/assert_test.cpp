// ENG_ASSERT: where invariants are checked (Debug builds, the sanitizer builds among them) a
// broken one stops the process at once, naming itself and its place; elsewhere the condition
// is not even evaluated.
#include "engine/assert.h"

#include <gtest/gtest.h>

namespace {

TEST(Invariants, ABrokenOneStopsNamingItselfWhereTheyAreCheckedAndCostsNothingElsewhere) {
  int evaluated = 0;
  ENG_ASSERT(++evaluated == 1);
#ifdef STATION_CHECK_INVARIANTS
  EXPECT_EQ(evaluated, 1);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(ENG_ASSERT(evaluated == 2),
               "assert_test.cpp:[0-9]+: invariant broken: evaluated == 2");
#else
  EXPECT_EQ(evaluated, 0);
#endif
}

}  // namespace
