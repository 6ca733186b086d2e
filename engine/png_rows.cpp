#include "engine/png_rows.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

#include "engine/png_chunks.h"

namespace eng {

struct PngRows::Libpng {
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::string bytes;  // the chunks libpng reads
  size_t at = 0;
  std::string error;  // what libpng reported before it jumped back

  ~Libpng() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

namespace {

void failed(png_structp png, png_const_charp message) {
  static_cast<std::string*>(png_get_error_ptr(png))->assign(message);
  png_longjmp(png, 1);
}

void warned(png_structp, png_const_charp) {}

// libpng's read callback, over the chunks in memory.
void read_bytes(png_structp png, png_bytep out, size_t length) {
  auto& l = *static_cast<PngRows::Libpng*>(png_get_io_ptr(png));
  if (length > l.bytes.size() - l.at) png_error(png, "the file ends early");
  std::memcpy(out, l.bytes.data() + l.at, length);
  l.at += length;
}

}  // namespace

std::unique_ptr<PngRows> PngRows::open(const std::filesystem::path& file, std::string& error) {
  auto bytes = read_pixel_chunks(file, error);
  if (!bytes) return nullptr;
  std::unique_ptr<PngRows> rows(new PngRows);
  rows->png_ = std::make_unique<Libpng>();
  Libpng& l = *rows->png_;
  l.bytes = std::move(*bytes);
  l.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &l.error, failed, warned);
  if (l.png) l.info = png_create_info_struct(l.png);
  if (!l.info) {
    error = "out of memory";
    return nullptr;
  }
  if (setjmp(png_jmpbuf(l.png))) {
    error = l.error;
    return nullptr;
  }
  png_set_read_fn(l.png, &l, read_bytes);
  png_read_info(l.png, l.info);
  png_uint_32 w = png_get_image_width(l.png, l.info), h = png_get_image_height(l.png, l.info);
  // Eight-bit BGRA with straight alpha on the sRGB curve, as the simplified reader's
  // PNG_FORMAT_BGRA: BGRA bytes are 0xAARRGGBB words on a little-endian machine. Like that
  // reader, a file without a gamma of its own is taken as linear when it has 16 bits.
  if (png_get_bit_depth(l.png, l.info) == 16)
    png_set_alpha_mode(l.png, PNG_ALPHA_PNG, PNG_GAMMA_LINEAR);
  png_set_alpha_mode(l.png, PNG_ALPHA_PNG, PNG_DEFAULT_sRGB);
  png_set_expand(l.png);
  png_set_scale_16(l.png);
  png_set_gray_to_rgb(l.png);
  png_set_add_alpha(l.png, 0xff, PNG_FILLER_AFTER);
  png_set_bgr(l.png);
  int passes = png_set_interlace_handling(l.png);
  png_read_update_info(l.png, l.info);
  if (png_get_rowbytes(l.png, l.info) != size_t(w) * 4) {
    error = "not a format this reader makes 32-bit pixels of";
    return nullptr;
  }
  rows->width_ = int(w);
  rows->height_ = int(h);
  rows->rows_total_ = passes * int(h);
  rows->argb_.resize(size_t(w) * h);
  return rows;
}

PngRows::~PngRows() = default;

bool PngRows::read(int rows, std::string& error) {
  Libpng& l = *png_;
  // Locals that live across the jump back are volatile or untouched after setjmp.
  volatile int done = rows_read_;
  if (setjmp(png_jmpbuf(l.png))) {
    rows_read_ = done;
    error = l.error;
    return false;
  }
  for (int n = 0; n < rows && done < rows_total_; ++n) {
    // Each pass of an interlaced file goes over every row again, filling in its own pixels.
    auto* row = reinterpret_cast<png_bytep>(argb_.data() + size_t(done % height_) * width_);
    png_read_row(l.png, row, nullptr);
    done = done + 1;
  }
  rows_read_ = done;
  return true;
}

}  // namespace eng
