// An image decoded a few rows at a time, as the page does it between frames, has the pixels of
// one decoded at once: every picture of the game, the kinds of PNG file it does not use yet
// (grey, 16 bits, interlaced), and a damaged file reported rather than crashed on.
#include "engine/png_rows.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/textures.h"

namespace {

namespace fs = std::filesystem;

// Decodes `file` whole and in pieces of `rows`; the two must agree.
void expect_rows_decode_as_whole(const fs::path& file, int rows) {
  SCOPED_TRACE(file.string());
  auto size = eng::png_size(file);
  ASSERT_TRUE(size);
  eng::Image whole(file, *size), sliced(file, *size);
  const auto& want = whole.pixels();
  ASSERT_TRUE(want.error.empty()) << want.error;
  int pieces = 0;
  while (!sliced.decode_rows(rows)) {
    ++pieces;
    ASSERT_LT(pieces, 100000);
  }
  EXPECT_GE(pieces, int(size->h) / rows - 1) << "decoded in pieces";
  EXPECT_EQ(sliced.rows_to_decode(), 0);
  const auto& got = sliced.pixels();
  EXPECT_EQ(got.error, "");
  EXPECT_EQ(got.width, want.width);
  EXPECT_EQ(got.height, want.height);
  EXPECT_TRUE(got.argb == want.argb) << "the same pixels";
}

// Writes a PNG of this colour type, depth and interlacing, its samples a pattern.
void write_png(const fs::path& file, int w, int h, int colour, int depth, bool interlaced) {
  std::FILE* f = std::fopen(file.c_str(), "wb");
  ASSERT_TRUE(f);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, f);
  png_set_IHDR(png, info, w, h, depth, colour,
               interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  size_t bytes = png_get_rowbytes(png, info);
  std::vector<std::vector<png_byte>> rows(h, std::vector<png_byte>(bytes));
  std::vector<png_bytep> pointers;
  for (int y = 0; y < h; ++y) {
    for (size_t x = 0; x < bytes; ++x) rows[y][x] = png_byte((x * 7 + y * 13 + x * y) & 0xff);
    pointers.push_back(rows[y].data());
  }
  png_write_image(png, pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
}

TEST(PngRowsTest, EveryPictureOfTheGameDecodesInPiecesAsWhole) {
  int checked = 0;
  for (const auto& entry : fs::recursive_directory_iterator(STATION_ASSETS)) {
    if (entry.path().extension() != ".png") continue;
    expect_rows_decode_as_whole(entry.path(), 7);
    ++checked;
  }
  EXPECT_GT(checked, 100);
}

TEST(PngRowsTest, OtherKindsOfFileDecodeInPiecesAsWhole) {
  struct {
    const char* name;
    int colour, depth;
    bool interlaced;
  } cases[] = {
      {"grey", PNG_COLOR_TYPE_GRAY, 8, false},
      {"grey of 2 bits", PNG_COLOR_TYPE_GRAY, 2, false},
      {"grey with alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false},
      {"rgb of 16 bits", PNG_COLOR_TYPE_RGB, 16, false},
      {"rgba of 16 bits", PNG_COLOR_TYPE_RGB_ALPHA, 16, false},
      {"interlaced rgba", PNG_COLOR_TYPE_RGB_ALPHA, 8, true},
      {"interlaced grey", PNG_COLOR_TYPE_GRAY, 8, true},
  };
  const fs::path folder = fs::temp_directory_path() / ("png-rows-" + std::to_string(getpid()));
  fs::create_directories(folder);
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path file = folder / (std::string(c.name) + ".png");
    write_png(file, 37, 29, c.colour, c.depth, c.interlaced);
    expect_rows_decode_as_whole(file, 3);
  }
  fs::remove_all(folder);
}

TEST(PngRowsTest, ADamagedFileIsReportedWhereverItBreaks) {
  const fs::path folder = fs::temp_directory_path() / ("png-cut-" + std::to_string(getpid()));
  fs::create_directories(folder);
  fs::path whole = folder / "whole.png", cut = folder / "cut.png";
  write_png(whole, 64, 64, PNG_COLOR_TYPE_RGB_ALPHA, 8, false);
  std::string bytes;
  {
    std::ifstream in(whole, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  // Cut in the header, in the image data, and damaged in the middle of it.
  struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"cut in its header", bytes.substr(0, 20)},
      {"cut in its pixels", bytes.substr(0, bytes.size() / 2)},
      {"scrambled pixels", bytes.substr(0, 80) + std::string(bytes.size() - 80, 'x')},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    {
      std::ofstream out(cut, std::ios::binary | std::ios::trunc);
      out << c.bytes;
    }
    eng::Image image(cut, {64, 64});
    int pieces = 0;
    while (!image.decode_rows(4)) ASSERT_LT(++pieces, 1000);
    const auto& px = image.pixels();
    EXPECT_TRUE(px.argb.empty());
    EXPECT_FALSE(px.error.empty()) << "a reason";
  }
  fs::remove_all(folder);
}

}  // namespace
