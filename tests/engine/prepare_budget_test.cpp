// How many textures each frame of a fade makes ahead of need, with the time each one took
// given: the time budget, the share of the pixels left that every frame makes whatever it
// costs, the images made only on time to spare, and the end once a pass finds nothing left.
#include "engine/prepare_budget.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using std::chrono::microseconds;

struct Image {
  double pixels;
  microseconds took;  // to make its texture
  bool owed = true;   // the scene's first frame draws it
};

// Runs passes over `images` (decoded from pass `decoded_from` on) with the frames left
// counting down from `frames`, and gives how many textures each pass made, until a pass is
// no longer wanted.
std::vector<int> passes(std::vector<Image> images, int frames, int decoded_from) {
  eng::PrepareBudget budget;
  std::vector<bool> made(images.size(), false);
  std::vector<int> out;
  for (int left = frames; left > 0 && budget.new_frame(left); --left) {
    int n = 0;
    for (size_t i = 0; i < images.size(); ++i) {
      if (made[i]) continue;
      if (int(out.size()) < decoded_from) {
        budget.waits(images[i].pixels, images[i].owed);
        continue;
      }
      if (!budget.fits(images[i].pixels, images[i].owed)) continue;
      budget.made(images[i].pixels, images[i].owed, images[i].took);
      made[i] = true;
      ++n;
    }
    out.push_back(n);
  }
  return out;
}

TEST(PrepareBudgetTest, FramesMakeWhatTheirTimeAllowsAndWhatIsLeftIsSpreadOverTheFramesLeft) {
  const Image small{10'000, microseconds(10)}, screen{614'400, microseconds(600)};
  const Image cold_screen{614'400, microseconds(3000)};
  const Image spare_small{10'000, microseconds(10), false},
      spare_screen{614'400, microseconds(600), false};
  struct {
    const char* what;
    std::vector<Image> images;
    int frames;
    std::vector<int> made;  // by each pass, until one is no longer wanted
    int decoded_from = 0;
  } cases[] = {
      {"cheap ones all in the first frame", std::vector<Image>(10, small), 7, {10}},
      {"the first of a frame even over the budget", {screen, screen, screen}, 7, {1, 1, 1}},
      // The first small one teaches the rate: a screenful would go over, so it waits for the
      // next frame, where it comes first; the ones after it wait behind it.
      {"one that does not fit holds back those after it",
       {small, screen, small, small},
       7,
       {1, 1, 2}},
      {"time fills a frame", std::vector<Image>(30, small), 7, {25, 5}},
      {"all that is left in the last frame", std::vector<Image>(6, screen), 2, {1, 5}},
      {"what is left, shared over three frames", std::vector<Image>(7, cold_screen), 3, {1, 3, 3}},
      {"nothing to make", {}, 7, {0}},
      // Decoded a frame late: the share left for each frame is in pixels, so the two
      // screenfuls go one a frame and the small ones follow together.
      {"a screenful alone in its frame",
       {cold_screen, cold_screen, small, small, small, small, small, small, small, small},
       7,
       {0, 1, 1, 8},
       1},
      // Images the first frame does not draw are made on time to spare only: the small one
      // once a frame has some, the screenful never, which keeps the passes going.
      {"those not drawn yet only on time to spare",
       {screen, spare_small, spare_screen, small},
       3,
       {1, 2, 0}},
  };
  for (auto& c : cases) EXPECT_EQ(passes(c.images, c.frames, c.decoded_from), c.made) << c.what;
}

TEST(PrepareBudgetTest, ImagesNotDecodedYetKeepThePassesGoing) {
  eng::PrepareBudget budget;
  for (int frame = 0; frame < 3; ++frame) {
    ASSERT_TRUE(budget.new_frame(7 - frame));
    budget.waits(100, true);
  }
  ASSERT_TRUE(budget.new_frame(4));
  EXPECT_TRUE(budget.fits(100, true));
  budget.made(100, true, microseconds(1));
  EXPECT_FALSE(budget.new_frame(3));
}

}  // namespace
