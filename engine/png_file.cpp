#include "engine/png_file.h"

#include <libdeflate.h>

#include <memory>
#include <string_view>

#include "engine/whole_file.h"

namespace eng {
namespace {

// Fast and still much smaller than the raw rows; part of what makes the bytes repeatable.
constexpr int kLevel = 1;
constexpr uint8_t kFilterUp = 2;

void put_be32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

void put_chunk(std::vector<uint8_t>& out, const char type[4], const uint8_t* data, size_t size) {
  put_be32(out, uint32_t(size));
  size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data, data + size);
  put_be32(out, libdeflate_crc32(0, out.data() + start, out.size() - start));
}

// Each row: the filter byte, then each RGB byte less the one above it.
std::vector<uint8_t> filtered_rows(const Frame& f) {
  size_t stride = size_t(f.width) * 3;
  std::vector<uint8_t> rows((stride + 1) * size_t(f.height));
  std::vector<uint8_t> above(stride, 0), here(stride);
  uint8_t* out = rows.data();
  for (int y = 0; y < f.height; ++y) {
    const uint32_t* px = f.pixels.data() + size_t(y) * size_t(f.width);
    for (int x = 0; x < f.width; ++x) {
      here[size_t(x) * 3] = uint8_t(px[x] >> 16);
      here[size_t(x) * 3 + 1] = uint8_t(px[x] >> 8);
      here[size_t(x) * 3 + 2] = uint8_t(px[x]);
    }
    *out++ = kFilterUp;
    for (size_t i = 0; i < stride; ++i) *out++ = uint8_t(here[i] - above[i]);
    std::swap(above, here);
  }
  return rows;
}

}  // namespace

std::vector<uint8_t> encode_png(const Frame& frame) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<uint8_t> out(kSignature, kSignature + 8);
  std::vector<uint8_t> header;
  put_be32(header, uint32_t(frame.width));
  put_be32(header, uint32_t(frame.height));
  // 8 bits a channel, RGB, deflate, adaptive filtering, no interlace.
  header.insert(header.end(), {8, 2, 0, 0, 0});
  put_chunk(out, "IHDR", header.data(), header.size());
  std::vector<uint8_t> rows = filtered_rows(frame);
  std::unique_ptr<libdeflate_compressor, decltype(&libdeflate_free_compressor)> compressor(
      libdeflate_alloc_compressor(kLevel), &libdeflate_free_compressor);
  std::vector<uint8_t> packed(libdeflate_zlib_compress_bound(compressor.get(), rows.size()));
  packed.resize(libdeflate_zlib_compress(compressor.get(), rows.data(), rows.size(), packed.data(),
                                         packed.size()));
  put_chunk(out, "IDAT", packed.data(), packed.size());
  put_chunk(out, "IEND", nullptr, 0);
  return out;
}

bool write_png_file(const std::filesystem::path& file, const Frame& frame, std::string& error) {
  // A frame that could not be drawn has no pixels: say so rather than leave an empty picture.
  if (frame.width <= 0 || frame.height <= 0) {
    error = "nothing was drawn";
    return false;
  }
  std::vector<uint8_t> bytes = encode_png(frame);
  error = write_whole_file(
      file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  return error.empty();
}

}  // namespace eng
