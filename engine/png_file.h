#pragma once
// Opaque frames as PNG files, written for speed: 8-bit RGB, every row filtered "up", the
// whole compressed by libdeflate at a fast level. The same pixels give the same bytes.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace eng {

// Pixels as 0xAARRGGBB words, row after row; the alpha is not kept.
struct Frame {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
};

// The PNG file's bytes.
std::vector<uint8_t> encode_png(const Frame& frame);
// Writes the file whole (see whole_file.h) or returns false with `error` set.
bool write_png_file(const std::filesystem::path& file, const Frame& frame, std::string& error);

}  // namespace eng
