#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/offscreen_frame.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/textures.h"
#include "tests/fixture.h"
#include "tests/pixels.h"

namespace {

using testing_support::EngineTest;

std::string bytes_of(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Frames queued while the scene changes under them (images swapped, the cache emptied, a
// sprite gone) are drawn on the queue's threads from what they showed when queued: each file
// has the same bytes as the same frame drawn and written at once.
TEST_F(EngineTest, QueuedShotsAreTheFramesTheyWereQueuedIn) {
  constexpr int kShots = 16;
  for (int i = 0; i < 4; ++i)
    testing_support::write_solid_png(assets_ / (std::to_string(i) + ".png"), 60 + i * 10, 50,
                                     {i * 60, 255 - i * 60, 128});
  engine().textures().decode_ahead();
  auto scene = std::make_unique<eng::Scene>("ShotScene");
  eng::Scene* raw = scene.get();
  director().run_first(std::move(scene));
  eng::OffscreenFrame frame(engine(), {480, 320});
  eng::Sprite* moving = nullptr;
  for (int i = 0; i < kShots; ++i) {
    if (moving) moving->remove_from_parent();
    moving = raw->add(eng::Sprite::make(std::to_string(i % 4) + ".png"), i % 3);
    moving->set_position({float(40 * i), float(20 * i)});
    moving->set_rotation(float(15 * i));
    if (i % 5 == 0) engine().textures().remove_all();
    steps(1);
    ASSERT_TRUE(frame.write_png(data_ / ("now" + std::to_string(i) + ".png")));
    ASSERT_TRUE(frame.queue_png(data_ / ("queued" + std::to_string(i) + ".png")));
  }
  frame.finish_writes();
  for (int i = 0; i < kShots; ++i) {
    auto now = bytes_of(data_ / ("now" + std::to_string(i) + ".png"));
    ASSERT_FALSE(now.empty()) << i;
    EXPECT_EQ(bytes_of(data_ / ("queued" + std::to_string(i) + ".png")), now) << i;
  }
  EXPECT_TRUE(events("error").empty());
}

}  // namespace
