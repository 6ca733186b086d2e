#include <SDL_image.h>
#include <gtest/gtest.h>

#include "engine/png_queue.h"
#include "tests/support/fixture.h"

namespace {

eng::Frame frame_of(uint32_t colour) {
  return {64, 48, std::vector<uint32_t>(64 * 48, colour)};
}

// The blue of a written file's first pixel, or -1 when it cannot be read.
int first_blue(const std::filesystem::path& file) {
  SDL_Surface* s = IMG_Load(file.c_str());
  if (!s) return -1;
  Uint8 r, g, b;
  SDL_GetRGB(*static_cast<Uint32*>(s->pixels), s->format, &r, &g, &b);
  SDL_FreeSurface(s);
  return b;
}

// Frames handed over faster than they are written all arrive whole, each file with its own
// frame; a file that cannot be written is one failure line naming it, and the rest go on.
TEST(PngQueue, WritesEveryFileWholeAndNamesTheOnesThatFail) {
  auto dir = testing_support::make_temp_dir();
  std::vector<std::string> failures;
  {
    eng::PngQueue queue;
    for (uint32_t i = 0; i < 20; ++i) {
      auto file = i == 5 ? dir / "missing" / "5.png" : dir / (std::to_string(i) + ".png");
      queue.write(file, frame_of(0xff000000u | i));
    }
    failures = queue.finish();
    for (uint32_t i = 0; i < 20; ++i) {
      if (i == 5) continue;
      EXPECT_EQ(first_blue(dir / (std::to_string(i) + ".png")), int(i));
    }
    // Queued and dropped at once: the queue still writes it before it goes.
    queue.write(dir / "last.png", frame_of(0xff112233u));
  }
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("missing/5.png"), std::string::npos) << failures[0];
  EXPECT_TRUE(std::filesystem::exists(dir / "last.png"));
  std::filesystem::remove_all(dir);
}

// Several threads, each frame drawn on the thread that writes it: every file gets the frame
// its own drawing made, whole by the time finish() returns.
TEST(PngQueue, DrawsAndWritesOnSeveralThreads) {
  auto dir = testing_support::make_temp_dir();
  std::vector<std::string> failures;
  {
    eng::PngQueue queue(3);
    for (uint32_t i = 0; i < 24; ++i)
      queue.write(dir / (std::to_string(i) + ".png"), [i] { return frame_of(0xff000000u | i); });
    failures = queue.finish();
    for (uint32_t i = 0; i < 24; ++i)
      EXPECT_EQ(first_blue(dir / (std::to_string(i) + ".png")), int(i));
  }
  EXPECT_TRUE(failures.empty());
  std::filesystem::remove_all(dir);
}

}  // namespace
