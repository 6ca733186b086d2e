#include <gtest/gtest.h>

#include "engine/textures.h"
#include "tests/support/fixture.h"
#include "tests/support/pixels.h"

namespace {

using testing_support::EngineTest;

// Images decoded ahead on the cache's thread while this one asks for some of them, drops
// others before they are decoded, and empties the cache: each image asked for has its own
// pixels, decoded once.
TEST_F(EngineTest, ImagesDecodedAheadMeetTheDrawingThread) {
  constexpr int kImages = 24;
  for (int i = 0; i < kImages; ++i)
    testing_support::write_solid_png(assets_ / (std::to_string(i) + ".png"), 40 + i, 30,
                                     {i * 10, 0, 255 - i * 10});
  auto& textures = engine().textures();
  textures.decode_ahead();
  std::vector<std::shared_ptr<const eng::Image>> kept;
  for (int i = 0; i < kImages; ++i) {
    auto image = textures.get(std::to_string(i) + ".png");
    if (i % 3 == 0) kept.push_back(image);
    if (i % 6 == 0) textures.remove_all();
  }
  for (size_t k = 0; k < kept.size(); ++k) {
    const auto& px = kept[k]->pixels();
    int i = int(k) * 3;
    ASSERT_EQ(px.width, 40 + i);
    EXPECT_EQ(px.argb[0], 0xff000000u | uint32_t(i * 10) << 16 | uint32_t(255 - i * 10));
    EXPECT_EQ(&kept[k]->pixels(), &px);
  }
}

}  // namespace
