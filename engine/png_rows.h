#pragma once
// A PNG file decoded a few rows at a time into 0xAARRGGBB words (straight alpha), the same
// pixels libpng's simplified reader gives: for a thread that has to cut the work into pieces
// that each fit a frame. It reads the same bounded chunks as that reader is given
// (engine/png_chunks.h), once, at the start.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class PngRows {
 public:
  // Reads the file's chunks and its header; null, with the reason in `error`, when the file
  // cannot be decoded.
  static std::unique_ptr<PngRows> open(const std::filesystem::path& file, std::string& error);
  ~PngRows();
  PngRows(const PngRows&) = delete;
  PngRows& operator=(const PngRows&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  // Rows still to read (an interlaced file reads each row once a pass).
  int rows_left() const { return rows_total_ - rows_read_; }
  // Reads up to `rows` more rows; false, with the reason in `error`, when the file is broken.
  bool read(int rows, std::string& error);
  // The pixels, row after row, once rows_left() is 0.
  std::vector<uint32_t> take() { return std::move(argb_); }

  struct Libpng;  // libpng's reading state, over the file's chunks

 private:
  PngRows() = default;

  std::unique_ptr<Libpng> png_;
  int width_ = 0, height_ = 0;
  int rows_total_ = 0, rows_read_ = 0;
  std::vector<uint32_t> argb_;
};

}  // namespace eng
