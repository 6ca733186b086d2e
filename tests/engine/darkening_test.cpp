// The fade's black worked into pixels: every colour byte at every opacity, on the fast path
// and the plain one, against black laid over it at that opacity, rounded to the nearest.
#include "engine/darkening.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A byte at each of the four places of every pixel, all 256 values in each place; 259 pixels,
// so that a tail is left over after any group of four.
std::vector<uint32_t> all_bytes() {
  std::vector<uint32_t> px(259);
  for (uint32_t i = 0; i < px.size(); ++i)
    px[i] = (i % 256) << 24 | ((255 - i) % 256) << 16 | ((i * 7) % 256) << 8 | ((i * 13) % 256);
  return px;
}

uint32_t byte(uint32_t p, int at) {
  return (p >> (8 * at)) & 0xff;
}

TEST(DarkeningTest, EveryByteAtEveryOpacityIsRoundedToTheNearestAndAlphaIsKept) {
  const auto original = all_bytes();
  for (auto darken : {&eng::darken, &eng::darken_plain}) {
    for (int alpha = 0; alpha < 256; ++alpha) {
      auto px = original;
      darken(px.data(), px.size(), uint8_t(alpha));
      for (size_t i = 0; i < px.size(); ++i) {
        ASSERT_EQ(byte(px[i], 3), byte(original[i], 3)) << "alpha byte, pixel " << i;
        for (int at = 0; at < 3; ++at) {
          uint32_t c = byte(original[i], at), keep = 255u - uint32_t(alpha);
          ASSERT_EQ(byte(px[i], at), (c * keep + 127) / 255)
              << "byte " << at << " = " << c << " under black of " << alpha << ", pixel " << i
              << (darken == &eng::darken ? "" : " (plain)");
        }
      }
    }
  }
}

TEST(DarkeningTest, NothingBeyondTheCountIsTouched) {
  for (size_t count : {0, 1, 3, 4, 5, 8, 9}) {
    std::vector<uint32_t> px(12, 0xffffffffu);
    eng::darken(px.data(), count, 255);
    for (size_t i = 0; i < px.size(); ++i)
      EXPECT_EQ(px[i], i < count ? 0xff000000u : 0xffffffffu) << "count " << count << ", " << i;
  }
}

}  // namespace
