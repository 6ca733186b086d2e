#include "engine/textures.h"

#include <array>
#include <cstring>
#include <fstream>

#include "engine/files.h"
#include "engine/trace.h"

namespace eng {

std::optional<Size> png_size(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::array<unsigned char, 24> h{};
  if (!in.read(reinterpret_cast<char*>(h.data()), h.size())) return std::nullopt;
  static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (std::memcmp(h.data(), sig, 8) != 0 || std::memcmp(h.data() + 12, "IHDR", 4) != 0)
    return std::nullopt;
  auto be32 = [&](int at) {
    return (uint32_t(h[at]) << 24) | (uint32_t(h[at + 1]) << 16) | (uint32_t(h[at + 2]) << 8) |
           uint32_t(h[at + 3]);
  };
  return Size{float(be32(16)), float(be32(20))};
}

const Textures::Entry& Textures::get(const std::string& name) {
  auto it = cache_.find(name);
  if (it != cache_.end()) return it->second;
  Entry e;
  if (auto file = files_.find(name)) {
    if (auto size = png_size(*file)) {
      e = {*file, *size};
    } else {
      report_error("image " + file->string() + " is not a readable PNG file");
    }
  } else {
    report_error("image not found: " + name);
  }
  return cache_.emplace(name, std::move(e)).first->second;
}

}  // namespace eng
