/*
 * Checks that parse_float turns a whole word into a float, or gives nullopt when any part of it
 * cannot be read.
 */
#include "engine/parse_float.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using eng::parse_float;

TEST(ParseFloat, ReadsDecimalNumbersWithSignsFractionsAndExponents) {
  EXPECT_EQ(parse_float("0"), 0.0f);
  EXPECT_EQ(parse_float("12"), 12.0f);
  EXPECT_EQ(parse_float("-3.5"), -3.5f);
  EXPECT_EQ(parse_float(".25"), 0.25f);
  EXPECT_EQ(parse_float("4."), 4.0f);
  EXPECT_EQ(parse_float("1e3"), 1000.0f);
  EXPECT_EQ(parse_float("2.5E-1"), 0.25f);
  EXPECT_EQ(parse_float("0.1"), 0.1f);
}

TEST(ParseFloat, TakesOnlyTheWordItIsGiven) {
  std::string_view line = "1.5 2.5";
  EXPECT_EQ(parse_float(line.substr(0, 3)), 1.5f);
  EXPECT_EQ(parse_float(line.substr(4)), 2.5f);
}

TEST(ParseFloat, RefusesWhatFromCharsRefuses) {
  // A number at the front is not enough: "1x" and "0x10" begin with digits, but what follows them
  // is left unread. "1e99" is well formed yet beyond the largest float, about 3.4e38.
  for (const char* bad : {"", " 1", "+1", "1 ", "1x", "0x10", "0X1p3", "abc", "1e", "--1", "1..2",
                          "\t2", "1e99", "-1e99"})
    EXPECT_EQ(parse_float(bad), std::nullopt) << '"' << bad << '"';
}

TEST(ParseFloat, ReadsInfinityAndNanAsFromCharsDoes) {
  EXPECT_TRUE(std::isinf(*parse_float("inf")));
  EXPECT_TRUE(std::isnan(*parse_float("nan")));
}

}  // namespace
