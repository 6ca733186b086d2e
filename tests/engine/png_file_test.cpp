#include "engine/png_file.h"

#include <gtest/gtest.h>

#include "tests/support/fixture.h"
#include "tests/support/pixels.h"

namespace {

// Every pixel comes back as it went in, across row boundaries and the filter's wrap-around
// (a channel smaller than the one above it), at widths that are not a multiple of anything.
TEST(PngFile, ReadsBackEveryPixel) {
  auto dir = testing_support::make_temp_dir();
  for (auto [w, h] : {std::pair{1, 1}, {7, 5}, {960, 640}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    eng::Frame frame{w, h, {}};
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        frame.pixels.push_back(0xff000000u | uint32_t((x * 37 + y * 11) % 256) << 16 |
                               uint32_t((y * 53) % 256) << 8 | uint32_t((x ^ y) % 256));
    std::string error;
    ASSERT_TRUE(eng::write_png_file(dir / "f.png", frame, error)) << error;
    testing_support::Picture back(dir / "f.png");
    ASSERT_EQ(back.width(), w);
    ASSERT_EQ(back.height(), h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uint32_t p = frame.pixels[size_t(y * w + x)];
        testing_support::Rgb want{int(p >> 16 & 255), int(p >> 8 & 255), int(p & 255)};
        ASSERT_EQ(back.at(x, y), want) << x << "," << y;
      }
  }
  std::string error;
  EXPECT_FALSE(eng::write_png_file(dir / "no" / "such" / "f.png", {1, 1, {0}}, error));
  EXPECT_FALSE(error.empty());
  error.clear();
  EXPECT_FALSE(eng::write_png_file(dir / "empty.png", eng::Frame{}, error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(std::filesystem::exists(dir / "empty.png")) << "no file for a frame never drawn";
  std::filesystem::remove_all(dir);
}

}  // namespace
