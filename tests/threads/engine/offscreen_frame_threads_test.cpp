#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/offscreen_frame.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/textures.h"
#include "tests/support/fixture.h"
#include "tests/support/pixels.h"

namespace {

using testing_support::EngineTest;

std::string bytes_of(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Frames queued while the scene changes under them (images swapped, the cache emptied, a
// sprite gone, the frame's size changed) are drawn on the queue's threads from what they showed
// when queued, at the size they were queued at: each file has the same bytes as the same frame
// drawn and written at once.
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
    if (i % 6 == 3) frame.set_output(i % 12 == 3 ? eng::Size{960, 640} : eng::Size{480, 320});
    steps(1);
    ASSERT_TRUE(frame.write_png(data_ / ("now" + std::to_string(i) + ".png")));
    ASSERT_TRUE(frame.queue_png(data_ / ("queued" + std::to_string(i) + ".png"))().value_or(true));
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

// Captures written on the queue's threads end in the order taken, each at the end of a step
// that finds its file whole: the same bytes as when written within the step, and a file that
// cannot be written is one error line before its failed capture.
TEST_F(EngineTest, QueuedCapturesEndInOrderOnceTheirFilesAreWhole) {
  testing_support::write_solid_png(assets_ / "a.png", 200, 100, {200, 40, 40});
  auto scene = std::make_unique<eng::Scene>("CaptureScene");
  scene->add(eng::Sprite::make("a.png"), 0)->set_position({480, 320});
  director().run_first(std::move(scene));
  eng::install_frame_writer(engine());
  engine().capture_next_frame("at-once.png", nullptr);
  steps(1);
  eng::install_frame_writer(engine(), eng::FrameWrites::queued);
  std::vector<std::pair<std::string, bool>> heard;
  int writes = 0;
  engine().on_writable_written = [&] { ++writes; };
  for (const char* name : {"queued.png", "no-folder/lost.png", "last.png"})
    engine().capture_next_frame(name, [&heard](bool ok, const std::string& path) {
      heard.emplace_back(std::filesystem::path(path).filename().string(), ok);
    });
  for (int i = 0; i < 600 && heard.size() < 3; ++i) {
    steps(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  using Heard = std::vector<std::pair<std::string, bool>>;
  EXPECT_EQ(heard, (Heard{{"queued.png", true}, {"lost.png", false}, {"last.png", true}}));
  EXPECT_EQ(bytes_of(data_ / "queued.png"), bytes_of(data_ / "at-once.png"));
  EXPECT_GE(writes, 1);
  auto errors = events("error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].str("text").find("no-folder/lost.png"), std::string::npos);
  std::vector<std::string> captures;
  for (auto& e : trace_) {
    if (e.ev == "capture") captures.push_back(std::filesystem::path(e.str("file")).filename());
    if (e.ev == "error") {
      EXPECT_LE(captures.size(), 2u) << "reported after its failed capture";
    }
  }
  EXPECT_EQ(captures,
            (std::vector<std::string>{"at-once.png", "queued.png", "lost.png", "last.png"}));
}
