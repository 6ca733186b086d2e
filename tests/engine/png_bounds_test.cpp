// Images whose chunks ask for more than their pixels can need: each is refused before anything
// is allocated for it, with an error that says which chunk, while the extras a picture may
// carry (text of any length) are stepped over and what is as large as allowed still decodes.
#include <gtest/gtest.h>
#include <libdeflate.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/png_file.h"
#include "engine/textures.h"
#include "tests/support/fixture.h"

namespace {
namespace fs = std::filesystem;

std::string be32(uint32_t v) {
  return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

// A chunk with `length` in its length field (the data's own by default) and a right CRC.
std::string chunk(const std::string& type, const std::string& data, int64_t length = -1) {
  std::string body = type + data;
  return be32(length < 0 ? uint32_t(data.size()) : uint32_t(length)) + body +
         be32(libdeflate_crc32(0, body.data(), body.size()));
}

const std::string kSignature = "\x89PNG\r\n\x1a\n";

std::string header(uint32_t w, uint32_t h) {
  return chunk("IHDR", be32(w) + be32(h) + std::string("\x08\x06\x00\x00\x00", 5));
}

// A real picture of `w` x `h` with `extra` after its header.
std::string picture(int w, int h, const std::string& extra = "") {
  eng::Frame frame{w, h, std::vector<uint32_t>(size_t(w) * size_t(h), 0xff336699u)};
  auto bytes = eng::encode_png(frame);
  std::string png(bytes.begin(), bytes.end());
  return png.insert(8 + 25, extra);
}

struct Decoded {
  int width = 0;
  std::string error;
  long grew_kb = 0;  // how much the peak of resident memory grew while decoding
};

// Decodes `bytes` as an image file in a process of its own, so that its peak memory is its own.
Decoded decode(const fs::path& dir, const std::string& bytes) {
  auto file = dir / "image.png";
  std::ofstream(file, std::ios::binary) << bytes;
  int out[2];
  EXPECT_EQ(::pipe(out), 0);
  pid_t pid = ::fork();
  if (pid == 0) {
    rusage before{}, after{};
    ::getrusage(RUSAGE_SELF, &before);
    eng::Image image(file, eng::Size{1, 1});
    const auto& px = image.pixels();
    ::getrusage(RUSAGE_SELF, &after);
    std::string report = std::to_string(px.width) + " " +
                         std::to_string(after.ru_maxrss - before.ru_maxrss) + " " + px.error;
    (void)!::write(out[1], report.data(), report.size());
    ::_exit(0);
  }
  ::close(out[1]);
  std::string report;
  char block[512];
  for (ssize_t n; (n = ::read(out[0], block, sizeof block)) > 0;) report.append(block, size_t(n));
  ::close(out[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status)) << "the decoding process died";
  Decoded d;
  size_t a = report.find(' '), b = report.find(' ', a + 1);
  if (a == std::string::npos || b == std::string::npos) return d;
  d.width = std::stoi(report.substr(0, a));
  d.grew_kb = std::stol(report.substr(a + 1, b - a - 1));
  d.error = report.substr(b + 1);
  return d;
}

TEST(PngBounds, EachChunkIsBoundedBeforeItIsReadAndTheLargestAllowedStillDecodes) {
  auto dir = testing_support::make_temp_dir();
  const std::string text_2gb =
      kSignature + header(1, 1) + be32(0x7fffffff) + "tEXt" + std::string("Comment\0", 8);
  ASSERT_EQ(text_2gb.size(), 49u);
  struct Case {
    const char* name;
    std::string bytes;
    int width;          // 0: refused
    const char* error;  // in the error, when refused
  };
  const Case cases[] = {
      {"a text chunk claiming 2 GB in a 49-byte file", text_2gb, 0,
       "the file ends inside its chunk tEXt of 2147483647 bytes"},
      {"a header 4096 wide and a million tall", kSignature + header(4096, 1000000), 0,
       "4096 x 1000000 pixels is beyond the 4096 x 4096 an image may be"},
      {"a header a million wide", kSignature + header(1000000, 1), 0,
       "1000000 x 1 pixels is beyond"},
      {"a length beyond any chunk's", kSignature + header(1, 1) + chunk("IDAT", "", 0x80000000u), 0,
       "chunk IDAT claims 2147483648 bytes"},
      {"image data far beyond a 1 x 1 picture's",
       picture(1, 1, chunk("IDAT", std::string(3 << 20, 'x'))), 0,
       "chunk IDAT of 3145728 bytes is beyond what a 1 x 1 image can need"},
      {"a palette longer than any", picture(1, 1, chunk("PLTE", std::string(900, 'p'))), 0,
       "chunk PLTE of 900 bytes"},
      {"real text of 8 MB, stepped over", picture(2, 2, chunk("tEXt", std::string(8 << 20, 't'))),
       2, ""},
      {"a colour profile, stepped over", picture(3, 1, chunk("iCCP", "p\0\0garbage")), 3, ""},
      {"an image exactly 4096 wide", picture(4096, 2), 4096, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Decoded d = decode(dir, c.bytes);
    EXPECT_EQ(d.width, c.width) << d.error;
    if (c.width == 0) {
      EXPECT_NE(d.error.find(c.error), std::string::npos) << d.error;
    }
    EXPECT_LT(d.grew_kb, 64 << 10);
  }
  fs::remove_all(dir);
}

// The cache's own check of the header's size, before any decoding: the sides it allows.
class PngBoundsCache : public testing_support::EngineTest {};

TEST_F(PngBoundsCache, AnImageAsWideOrTallAsAllowedIsTakenOneBeyondIsNot) {
  struct Case {
    uint32_t w, h;
    bool taken;
  };
  const Case cases[] = {{4096, 1, true}, {1, 4096, true}, {4097, 1, false}, {4096, 1000000, false}};
  for (const Case& c : cases) {
    std::string name = std::to_string(c.w) + "x" + std::to_string(c.h) + ".png";
    SCOPED_TRACE(name);
    std::ofstream(assets_ / name, std::ios::binary) << kSignature + header(c.w, c.h);
    auto image = engine().textures().get(name);
    EXPECT_EQ(!image->file().empty(), c.taken);
    EXPECT_EQ(image->size().w, c.taken ? float(c.w) : 0.0f);
  }
}

}  // namespace
