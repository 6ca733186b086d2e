#include "engine/png_chunks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "engine/textures.h"

namespace eng {
namespace {

constexpr std::string_view kSignature{"\x89PNG\r\n\x1a\n", 8};
// What the image data may hold beyond its raw rows and an eighth (deflate's stored blocks add
// far less), for the small chunks beside it too.
constexpr uint64_t kSlack = 1 << 20;
// The largest of the small chunks kept (a palette of 256 colours).
constexpr uint32_t kLargestSmallChunk = 768;

uint32_t be32(const unsigned char* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

bool is(const unsigned char* type, const char* name) {
  return std::memcmp(type, name, 4) == 0;
}

// Chunks that decide what the pixels are; the rest are ancillary extras or the end.
bool makes_pixels(const unsigned char* type) {
  for (const char* name : {"PLTE", "tRNS", "gAMA", "cHRM", "sRGB", "sBIT", "bKGD"})
    if (is(type, name)) return true;
  return false;
}

class Reader {
 public:
  explicit Reader(const std::filesystem::path& file)
      : fd_(::open(file.c_str(), O_RDONLY | O_CLOEXEC)) {}
  ~Reader() {
    if (fd_ >= 0) ::close(fd_);
  }
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;
  bool opened() const { return fd_ >= 0; }
  // Exactly `n` bytes appended to `out`, or false (at the end of the file, or a failure).
  bool read(std::string& out, size_t n) {
    size_t at = out.size();
    out.resize(at + n);
    while (n > 0) {
      ssize_t got = ::read(fd_, out.data() + at, n);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) {
        error_ = got < 0 ? errno : 0;
        return false;
      }
      at += size_t(got);
      n -= size_t(got);
    }
    return true;
  }
  // Steps over `n` bytes; false when fewer are left.
  bool skip(uint64_t n) {
    off_t at = ::lseek(fd_, 0, SEEK_CUR), end = ::lseek(fd_, 0, SEEK_END);
    if (at < 0 || end < at || uint64_t(end - at) < n) return false;
    return ::lseek(fd_, at + off_t(n), SEEK_SET) >= 0;
  }
  int error() const { return error_; }
  uint64_t size() const {
    struct stat st {};
    return ::fstat(fd_, &st) == 0 && st.st_size > 0 ? uint64_t(st.st_size) : 0;
  }

 private:
  int fd_;
  int error_ = 0;
};

// The bytes of the raw rows of a `w` x `h` image of `depth` bits a channel and colour type
// `colour`, each row with its filter byte (and room for those of the interlaced passes).
uint64_t raw_rows(uint32_t w, uint32_t h, unsigned depth, unsigned colour) {
  unsigned channels = colour == 2 ? 3 : colour == 4 ? 2 : colour == 6 ? 4 : 1;
  uint64_t bits = uint64_t(w) * channels * std::min(depth, 16u);
  return uint64_t(h) * ((bits + 7) / 8 + 8);
}

}  // namespace

std::string beyond_largest_image(double width, double height) {
  char text[96];
  std::snprintf(text, sizeof text, "%.0f x %.0f pixels is beyond the %d x %d an image may be",
                width, height, kLargestImageSide, kLargestImageSide);
  return text;
}

std::optional<std::string> read_pixel_chunks(const std::filesystem::path& file, std::string& why) {
  Reader in(file);
  if (!in.opened()) {
    why = std::strerror(errno);
    return std::nullopt;
  }
  std::string head;
  // The signature, then the header chunk: its length, type, 13 bytes and CRC.
  if (!in.read(head, 8 + 8 + 13 + 4) || head.compare(0, 8, kSignature) != 0) {
    why = in.error() ? std::strerror(in.error()) : "not a PNG file";
    return std::nullopt;
  }
  auto* h = reinterpret_cast<const unsigned char*>(head.data()) + 8;
  if (be32(h) != 13 || !is(h + 4, "IHDR")) {
    why = "not a PNG file (no header first)";
    return std::nullopt;
  }
  uint32_t width = be32(h + 8), height = be32(h + 12);
  if (width == 0 || height == 0 || width > uint32_t(kLargestImageSide) ||
      height > uint32_t(kLargestImageSide)) {
    why = beyond_largest_image(width, height);
    return std::nullopt;
  }
  const uint64_t raw = raw_rows(width, height, h[16], h[17]);
  const uint64_t budget = raw + raw / 8 + kSlack;
  std::string out = std::move(head);
  // What is kept is at most the file: room for it at once, never grown twice over.
  out.reserve(size_t(std::min(budget, in.size())));
  for (;;) {
    std::string chunk;
    if (!in.read(chunk, 8)) break;  // cut short: libpng says what is missing
    auto* c = reinterpret_cast<const unsigned char*>(chunk.data());
    uint32_t length = be32(c);
    const unsigned char* type = c + 4;
    std::string name;  // for an error line: letters only
    for (int i = 0; i < 4; ++i) name += std::isalpha(type[i]) ? char(type[i]) : '?';
    if (length > 0x7fffffffu) {
      why = "chunk " + name + " claims " + std::to_string(length) + " bytes, beyond any PNG's";
      return std::nullopt;
    }
    bool critical = (type[0] & 0x20) == 0;
    auto cut = [&] {
      why = in.error() ? std::strerror(in.error())
                       : "the file ends inside its chunk " + name + " of " +
                             std::to_string(length) + " bytes";
      return std::nullopt;
    };
    if (!critical && !makes_pixels(type)) {
      if (!in.skip(uint64_t(length) + 4)) return cut();
      continue;
    }
    if ((makes_pixels(type) && length > kLargestSmallChunk) ||
        out.size() + uint64_t(length) + 12 > budget) {
      why = "chunk " + name + " of " + std::to_string(length) + " bytes is beyond what a " +
            std::to_string(width) + " x " + std::to_string(height) + " image can need";
      return std::nullopt;
    }
    out += chunk;
    if (!in.read(out, size_t(length) + 4)) return cut();
    if (is(type, "IEND")) break;
  }
  if (in.error()) {
    why = std::strerror(in.error());
    return std::nullopt;
  }
  return out;
}

}  // namespace eng
