// The built tree's pictures against what they were made from: each picture of the set at
// twice the pixels is its twin's size doubled and decodes, and the palette every picture is
// reduced to keeps it close to its full-colour drawing and never makes its file larger.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/textures.h"

namespace {
namespace fs = std::filesystem;

// Names relative to the tree: every picture (of both sets), or those at one pixel a point.
std::vector<fs::path> pictures(bool twins_too) {
  std::vector<fs::path> found;
  for (auto& e : fs::recursive_directory_iterator(STATION_ASSETS)) {
    if (!e.is_regular_file() || e.path().extension() != ".png") continue;
    if (!twins_too && e.path().native().ends_with("@2x.png")) continue;
    found.push_back(fs::relative(e.path(), STATION_ASSETS));
  }
  std::sort(found.begin(), found.end());
  return found;
}

eng::Image::Pixels decode(const fs::path& file) {
  eng::Image image(file, {});
  return image.pixels();
}

// The root mean square of the difference over every pixel, its colour weighted by its
// opacity (what blending shows) and its opacity itself, on the scale of 0 to 255.
double error(const eng::Image::Pixels& a, const eng::Image::Pixels& b) {
  double sum = 0;
  for (size_t i = 0; i < a.argb.size(); ++i) {
    uint32_t p = a.argb[i], q = b.argb[i];
    double pa = double(p >> 24), qa = double(q >> 24);
    for (int shift : {0, 8, 16}) {
      double d = double((p >> shift) & 0xff) * pa / 255 - double((q >> shift) & 0xff) * qa / 255;
      sum += d * d;
    }
    sum += (pa - qa) * (pa - qa);
  }
  return std::sqrt(sum / (4.0 * double(std::max<size_t>(a.argb.size(), 1))));
}

TEST(BuiltPictures, EachHasItsTwinAtTwiceThePixelsThatDecodes) {
  auto all = pictures(true);
  auto plain = pictures(false);
  ASSERT_FALSE(plain.empty());
  EXPECT_EQ(all.size(), 2 * plain.size()) << "a picture at twice the pixels has no twin";
  for (auto& name : plain) {
    fs::path twin = fs::path(STATION_ASSETS) / eng::two_x_name(name.string());
    auto one = decode(fs::path(STATION_ASSETS) / name);
    auto two = decode(twin);
    EXPECT_TRUE(one.error.empty() && two.error.empty()) << name << ": " << one.error << two.error;
    EXPECT_EQ(two.width, 2 * one.width) << twin;
    EXPECT_EQ(two.height, 2 * one.height) << twin;
  }
}

// A palette reduced to a quality of 90 leaves about 0.7 of error (in the middle of the tree)
// and 2.3 at most (a soft glow); one narrowed to 75 leaves 1.1 and 3.7, with bands in glows.
constexpr double kMostError = 3.0;
constexpr double kMostMedianError = 0.9;

TEST(BuiltPictures, APaletteKeepsEachCloseToItsDrawingAndNoLarger) {
  if (std::string(STATION_DRAWN).empty())
    GTEST_SKIP() << "the pictures were copied from another build, whose tests check them";
  std::vector<double> errors;
  for (auto& name : pictures(true)) {
    fs::path built = fs::path(STATION_ASSETS) / name, drawn = fs::path(STATION_DRAWN) / name;
    ASSERT_TRUE(fs::exists(drawn)) << drawn;
    EXPECT_LE(fs::file_size(built), fs::file_size(drawn)) << name << " is larger than drawn";
    auto reduced = decode(built), source = decode(drawn);
    ASSERT_EQ(reduced.argb.size(), source.argb.size()) << name;
    double e = error(source, reduced);
    EXPECT_LE(e, kMostError) << name << " is far from its drawing";
    errors.push_back(e);
  }
  std::nth_element(errors.begin(), errors.begin() + long(errors.size() / 2), errors.end());
  EXPECT_LE(errors[errors.size() / 2], kMostMedianError)
      << "the pictures' palettes keep half of them no closer than this to their drawings";
}

}  // namespace
