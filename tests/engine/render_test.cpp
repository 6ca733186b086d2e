// Frames drawn through SDL's software renderer, saved as PNG and read back.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/offscreen_frame.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "tests/support/fixture.h"
#include "tests/support/pixels.h"

using namespace eng;
using testing_support::EngineTest;
using testing_support::Picture;
using testing_support::Rgb;

namespace {

constexpr Rgb kBlack{0, 0, 0}, kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255};

struct Probe {
  const char* what;
  Vec2 design;  // a design point, y up
  Rgb expected;
};

class RenderTest : public EngineTest {
 protected:
  RenderTest() {
    using testing_support::write_solid_png;
    write_solid_png(assets_ / "white.png", 100, 100, {255, 255, 255});
    write_solid_png(assets_ / "red.png", 100, 100, kRed);
    write_solid_png(assets_ / "green.png", 100, 100, kGreen);
    write_solid_png(assets_ / "blue.png", 100, 100, kBlue);
    write_solid_png(assets_ / "redbar.png", 200, 20, kRed);
    write_solid_png(assets_ / "greenbar.png", 200, 40, kGreen);
  }

  Scene* start_scene() {
    auto s = std::make_unique<Scene>("RenderScene");
    Scene* raw = s.get();
    director().run_first(std::move(s));
    return raw;
  }

  static Sprite* sprite(Node* parent, const char* image, Vec2 at, int z = 0) {
    auto* s = parent->add(Sprite::make(image), z);
    s->set_position(at);
    return s;
  }

  // Renders at `output` pixels, writes the PNG and decodes it again.
  std::unique_ptr<Picture> shoot(Size output = {960, 640}) {
    OffscreenFrame frame(engine(), output);
    auto file = data_ / "frame.png";
    EXPECT_TRUE(frame.write_png(file));
    auto picture = std::make_unique<Picture>(file);
    EXPECT_EQ(picture->width(), int(output.w));
    EXPECT_EQ(picture->height(), int(output.h));
    return picture;
  }

  static Rgb at(const Picture& p, Vec2 design) {
    float sx = float(p.width()) / 960, sy = float(p.height()) / 640;
    return p.at(int(design.x * sx), int((640 - design.y) * sy));
  }

  static void check(const Picture& p, const std::vector<Probe>& probes) {
    for (auto& pr : probes)
      EXPECT_TRUE(testing_support::near(at(p, pr.design), pr.expected))
          << pr.what << ": got " << at(p, pr.design) << ", expected " << pr.expected;
  }
};

TEST_F(RenderTest, NodesAreDrawnWithTheirPropertiesInDrawOrder) {
  Scene* s = start_scene();
  sprite(s, "white.png", {100, 540})->set_color({0, 0, 255});
  sprite(s, "red.png", {200, 500})->set_anchor({0, 0});
  sprite(s, "white.png", {400, 540})->set_opacity(128);
  auto* bar = sprite(s, "redbar.png", {800, 600});
  bar->set_anchor({0, 0.5f});
  bar->set_rotation(90);
  sprite(s, "green.png", {100, 300}, 1);
  sprite(s, "red.png", {100, 300}, 0);
  auto* parent = sprite(s, "blue.png", {300, 300});
  sprite(parent, "red.png", {100, 50}, -1);
  auto* hidden = s->add(std::make_unique<Node>());
  hidden->set_visible(false);
  sprite(s->add(std::make_unique<Node>()), "green.png", {0, 0});  // a visible branch
  sprite(hidden->add(std::make_unique<Node>()), "green.png", {500, 300});
  auto* loading = s->add(std::make_unique<LoadingBar>("greenbar.png"));
  loading->set_position(700, 300);
  loading->set_percent(50);
  sprite(s, "blue.png", {850, 100})->set_global_z(1);
  sprite(s, "red.png", {850, 100});
  sprite(s, "half.png", {850, 300});  // missing: nothing drawn

  auto p = shoot();
  check(*p, {
                {"tint", {100, 540}, kBlue},
                {"anchor at the bottom left, inside", {290, 590}, kRed},
                {"anchor at the bottom left, outside", {160, 460}, kBlack},
                {"half opacity over black", {400, 540}, {128, 128, 128}},
                {"rotated clockwise, below its position", {800, 450}, kRed},
                {"rotated clockwise, nothing above", {800, 630}, kBlack},
                {"local z above the earlier sibling", {100, 300}, kGreen},
                {"child below z 0 behind its parent", {325, 300}, kBlue},
                {"child below z 0 where the parent is not", {375, 300}, kRed},
                {"visible branch", {10, 10}, kGreen},
                {"under an invisible ancestor", {500, 300}, kBlack},
                {"loading bar, filled part", {650, 300}, kGreen},
                {"loading bar, empty part", {750, 300}, kBlack},
                {"global z over a later node", {850, 100}, kBlue},
                {"missing image", {850, 300}, kBlack},
            });
  EXPECT_EQ(events("error").size(), 1u);
}

TEST_F(RenderTest, DesignAreaIsStretchedOnBothAxes) {
  Scene* s = start_scene();
  auto* low = sprite(s, "red.png", {0, 0});
  low->set_anchor({0, 0});
  low->set_scale(0.96f, 0.64f);  // a tenth of the design area on each axis
  auto* high = sprite(s, "green.png", {960, 640});
  high->set_anchor({1, 1});
  high->set_scale(0.96f, 0.64f);
  // Turned 45 degrees, the square is skewed by the unequal stretch: a diamond reaching 70.7
  // design points out from its centre.
  auto* turned = sprite(s, "white.png", {480, 320});
  turned->set_rotation(45);
  turned->set_color({0, 0, 255});
  turned->set_opacity(128);
  // 1280 x 600: x stretched by 4/3, y squeezed by 15/16, so each corner box is 128 x 60.
  auto p = shoot({1280, 600});
  struct {
    int x, y;
    Rgb expected;
  } cases
      [] =
          {
              {124, 544, kRed},        {132, 570, kBlack}, {60, 536, kBlack},
              {1156, 56, kGreen},      {1148, 30, kBlack}, {1200, 64, kBlack},
              {640, 300, {0, 0, 128}},  // the diamond's centre: tinted and half opaque, once each
              {700, 300, {0, 0, 128}},  // 45 points right of it
              {700, 258, kBlack},       // 45 right and 45 up: outside the diamond
          };
  for (auto& c : cases)
    EXPECT_TRUE(testing_support::near(p->at(c.x, c.y), c.expected))
        << c.x << "," << c.y << ": got " << p->at(c.x, c.y);
}

TEST_F(RenderTest, FadeShowsTheOldSceneThenTheNewThroughBlack) {
  auto full = [](const char* image, const char* label) {
    auto s = std::make_unique<Scene>(label);
    auto* sp = sprite(s.get(), image, {0, 0});
    sp->set_anchor({0, 0});
    sp->set_scale(9.6f, 6.4f);
    return s;
  };
  director().run_first(full("red.png", "Old"));
  director().replace(full("green.png", "New"));
  int64_t began = director().frames();
  struct {
    int frame;  // since the change began
    Rgb expected;
  } cases[] = {
      {3, {153, 0, 0}},   // 0.1 s: 40 % black over the old scene
      {6, {51, 0, 0}},    // 0.2 s: 80 %
      {9, {0, 51, 0}},    // 0.3 s: the new scene under 80 %
      {12, {0, 153, 0}},  // 0.4 s: 40 %
      {15, {0, 255, 0}},  // 0.5 s: the fade is over
  };
  for (auto& c : cases) {
    steps(int(began + c.frame - director().frames()));
    auto p = shoot();
    EXPECT_TRUE(testing_support::near(at(*p, {480, 320}), c.expected))
        << "at frame " << director().frames() << ": got " << at(*p, {480, 320});
  }
}

// Emptying the cache lets go of what nothing shows: a sprite made afterwards reads the file
// anew, while one already shown keeps its decoded image (a fade or a photo redecodes nothing)
// until it goes, and then nothing of it stays.
TEST_F(RenderTest, EmptyingTheTextureCacheKeepsOnlyWhatIsStillShown) {
  Scene* scene = start_scene();
  Sprite* old = sprite(scene, "white.png", {240, 320});
  OffscreenFrame frame(engine(), {960, 640});
  auto at = [&](int x) {
    frame.render();
    return testing_support::pixel(frame.surface(), x, 320);
  };
  EXPECT_EQ(at(240), (Rgb{255, 255, 255}));
  testing_support::write_solid_png(assets_ / "white.png", 100, 100, kBlue);
  EXPECT_EQ(at(240), (Rgb{255, 255, 255})) << "decoded once";
  std::weak_ptr<const eng::Image> old_image = engine().textures().get("white.png");
  engine().textures().remove_all();
  sprite(scene, "white.png", {720, 320});
  EXPECT_EQ(at(240), (Rgb{255, 255, 255})) << "still shown";
  EXPECT_EQ(at(720), kBlue);
  old->remove_from_parent();
  steps(1);
  EXPECT_EQ(at(240), kBlack);
  EXPECT_TRUE(old_image.expired());
}

TEST_F(RenderTest, UndecodableImageIsReportedOnceAndDrawsNothing) {
  // A PNG header that passes the size check, with nothing behind it.
  std::ofstream(assets_ / "broken.png", std::ios::binary)
      .write("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10\0\0\0\x10", 24);
  sprite(start_scene(), "broken.png", {480, 320});
  OffscreenFrame frame(engine(), {960, 640});
  frame.render();
  frame.render();
  EXPECT_EQ(testing_support::pixel(frame.surface(), 480, 320), kBlack);
  auto errors = events("error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].str("text").find("broken.png"), std::string::npos);
}

TEST_F(RenderTest, CaptureWritesTheNextFrameIntoTheWritableFolder) {
  sprite(start_scene(), "green.png", {480, 320});
  install_frame_writer(engine());
  bool done = false;
  engine().capture_next_frame("GalleryImageName.png",
                              [&](bool ok, const std::string&) { done = ok; });
  steps(1);
  EXPECT_TRUE(done);
  Picture p(data_ / "GalleryImageName.png");
  EXPECT_EQ(p.at(480, 320), kGreen);
  ASSERT_EQ(events("capture").size(), 1u);
}

}  // namespace
