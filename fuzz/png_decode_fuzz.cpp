// libFuzzer target: any bytes found as an image of the game are measured and decoded as the
// game does (the header check, then libpng on the decoding path, whole and row by row), or
// reported as broken: never a crash, an abort on a header's huge size, a leak, undefined
// behaviour or an allocation beyond what the header's pixels need.
#include <libdeflate.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine/textures.h"
#include "fuzz/fuzz_engine.h"

namespace {

uint32_t be32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// Every whole chunk after the signature gets the CRC of its type and data, so that a mutation
// reaches what the chunk means instead of stopping at its checksum.
void fix_crcs(std::vector<uint8_t>& png) {
  for (size_t at = 8; at + 12 <= png.size();) {
    uint32_t length = be32(&png[at]);
    if (length > png.size() - at - 12) return;
    uint32_t crc = libdeflate_crc32(0, &png[at + 4], size_t(length) + 4);
    uint8_t* out = &png[at + 8 + length];
    for (int i = 0; i < 4; ++i) out[i] = uint8_t(crc >> (24 - 8 * i));
    at += 12 + size_t(length);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The engine first: its walk of the folder must not see the image, or it would keep the
  // first input's size for all the others.
  auto& textures = fuzz::engine().textures();
  const auto file = fuzz::temp_folder() / "image.png";
  std::vector<uint8_t> png(data, data + size);
  fix_crcs(png);
  FILE* f = std::fopen(file.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(png.data(), 1, png.size(), f);
  std::fclose(f);
  textures.remove_all();  // the file is read anew each time
  textures.get(file.string())->pixels();
  // And as the page decodes, a few rows at a time.
  textures.remove_all();
  auto image = textures.get(file.string());
  while (!image->decode_rows(3)) {
  }
  image->pixels();
  return 0;
}
