// Pictures at the screen's density: a picture of the set of twice the pixels (NAME@2x.png) is
// drawn at its design size from its own pixels, so nothing moves whichever set a screen
// draws; a capture is taken at the density drawn and shown at the design size again.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/offscreen_frame.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/textures.h"
#include "scenes/main_menu.h"
#include "tests/support/fixture.h"
#include "tests/support/game_fixture.h"
#include "tests/support/pixels.h"

using namespace eng;
using testing_support::Rgb;

namespace {

constexpr Rgb kBlack{0, 0, 0}, kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255};

class PictureSetsTest : public testing_support::EngineTest {
 protected:
  PictureSetsTest() {
    using testing_support::write_solid_png;
    write_solid_png(assets_ / "card.png", 100, 50, kRed);
    write_solid_png(assets_ / "card@2x.png", 200, 100, kGreen);  // told apart by its colour
    write_solid_png(assets_ / "plain.png", 40, 40, kBlue);       // no picture at 2x
    auto scene = std::make_unique<Scene>("DensityScene");
    scene_ = scene.get();
    director().run_first(std::move(scene));
  }
  Sprite* sprite(const char* image, Vec2 at) {
    auto* s = scene_->add(Sprite::make(image));
    s->set_position(at);
    return s;
  }
  // The frame at `density` pixels per design point, at design point p (y up).
  Rgb at(OffscreenFrame& frame, int density, Vec2 p) {
    return testing_support::pixel(frame.surface(), int(p.x * float(density)),
                                  int((640 - p.y) * float(density)));
  }
  Scene* scene_ = nullptr;
};

TEST_F(PictureSetsTest, APictureAtTwiceThePixelsKeepsItsDesignSizeAndPlace) {
  engine().textures().set_density(2);
  Sprite* card = sprite("card.png", {300, 320});
  Sprite* plain = sprite("plain.png", {700, 320});
  auto& textures = engine().textures();
  EXPECT_EQ(card->size(), (Size{100, 50}));
  EXPECT_EQ(textures.get("card.png")->pixel_size(), (Size{200, 100}));
  EXPECT_EQ(textures.get("card.png")->density(), 2);
  EXPECT_EQ(plain->size(), (Size{40, 40})) << "the set at one pixel a point stands in";
  EXPECT_EQ(textures.get("plain.png")->density(), 1);
  OffscreenFrame frame(engine(), {1920, 1280});
  frame.render();
  struct {
    const char* what;
    Vec2 design;
    Rgb expected;
  } probes[] = {
      {"the card's middle", {300, 320}, kGreen},
      {"inside its right edge", {349, 320}, kGreen},
      {"past its right edge", {351, 320}, kBlack},
      {"inside its top edge", {300, 344}, kGreen},
      {"past its top edge", {300, 346}, kBlack},
      {"the plain picture, inside its edge", {719, 320}, kBlue},
      {"past its edge", {721, 320}, kBlack},
  };
  for (auto& p : probes)
    EXPECT_TRUE(testing_support::near(at(frame, 2, p.design), p.expected))
        << p.what << ": " << at(frame, 2, p.design);
}

// What shows keeps its own picture; what is asked for afterwards comes from the new set.
TEST_F(PictureSetsTest, ADensityChangeEmptiesTheCacheAndMovesNothing) {
  Sprite* before = sprite("card.png", {300, 320});
  EXPECT_EQ(engine().textures().count(), 1u);
  engine().textures().set_density(1);
  EXPECT_EQ(engine().textures().count(), 1u) << "the same density keeps the cache";
  engine().textures().set_density(2);
  EXPECT_EQ(engine().textures().count(), 0u);
  Sprite* after = sprite("card.png", {600, 320});
  EXPECT_EQ(after->size(), before->size());
  OffscreenFrame frame(engine(), {1920, 1280});
  frame.render();
  EXPECT_TRUE(testing_support::near(at(frame, 2, {349, 320}), kRed));
  EXPECT_TRUE(testing_support::near(at(frame, 2, {649, 320}), kGreen));
  EXPECT_EQ(at(frame, 2, {651, 320}), kBlack);
}

TEST_F(PictureSetsTest, ThePhotoIsTakenAtTheDensityDrawnAndShownAtTheDesignSize) {
  sprite("card.png", {480, 320});
  install_frame_writer(engine());
  for (int density : {1, 2}) {
    SCOPED_TRACE(density);
    engine().textures().set_density(density);
    std::string name = "photo" + std::to_string(density) + ".png";
    bool done = false;
    engine().capture_next_frame(name, [&](bool ok, const std::string&) { done = ok; });
    steps(1);
    ASSERT_TRUE(done);
    testing_support::Picture photo(data_ / name);
    EXPECT_EQ(photo.width(), 960 * density);
    EXPECT_EQ(photo.height(), 640 * density);
    Sprite* shown = sprite((data_ / name).c_str(), {480, 320});
    EXPECT_EQ(shown->size(), (Size{960, 640}));
  }
}

TEST(PictureDensity, TwiceThePixelsOnceTheDesignIsStretchedByMoreThanAQuarter) {
  struct {
    Size output;
    int density;
  } cases[] = {
      {{960, 640}, 1}, {{1024, 768}, 1},  {{1200, 800}, 1},  {{1280, 800}, 2},
      {{960, 900}, 2}, {{2048, 1536}, 2}, {{2532, 1170}, 2}, {{480, 320}, 1},
  };
  for (auto& c : cases)
    EXPECT_EQ(picture_density(c.output, {960, 640}), c.density)
        << c.output.w << " x " << c.output.h;
  EXPECT_EQ(two_x_name("mainmenu/title.png"), "mainmenu/title@2x.png");
}

// The game's main menu drawn from the set of twice the pixels is the same picture as from the
// set at one pixel a point, only sharper: halved, it is the 1x frame, and its edges are as
// narrow in its own pixels as the 1x frame's, where the 1x pictures stretched onto the same
// pixels spread them. Pictures are stretched smoothly, as the window and the page draw them.
class MainMenuAtTwiceThePixels : public testing_support::GameTest {
 protected:
  MainMenuAtTwiceThePixels() {
    if (const char* was = SDL_GetHint(SDL_HINT_RENDER_SCALE_QUALITY)) quality_ = was;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  }
  ~MainMenuAtTwiceThePixels() override {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, quality_.empty() ? nullptr : quality_.c_str());
  }
  // The menu after 2 s, made and drawn from the pictures of `density` onto `output`.
  Frame menu(int density, Size output) {
    engine().textures().set_density(density);
    start(MainMenu::createScene());
    seconds(2);
    OffscreenFrame frame(engine(), output);
    frame.render();
    director().shutdown();
    return frame.pixels();
  }
  static int channel(const Frame& f, int x, int y, int shift) {
    return int((f.pixels[size_t(y) * size_t(f.width) + size_t(x)] >> shift) & 0xff);
  }
  // The mean of a channel over the block of 2 x 2 pixels at column 2x, row 2y.
  static double block(const Frame& f, int x, int y, int shift) {
    return (channel(f, 2 * x, 2 * y, shift) + channel(f, 2 * x + 1, 2 * y, shift) +
            channel(f, 2 * x, 2 * y + 1, shift) + channel(f, 2 * x + 1, 2 * y + 1, shift)) /
           4.0;
  }
  // The median 10-90 % width in pixels of the strong edges along the rows: each run of pixels
  // whose brightness keeps rising, or falling, by at least 96 of 255 in all.
  static double edge_width(const Frame& f) {
    std::vector<double> widths;
    std::vector<double> lum(size_t(f.width));
    for (int y = 0; y < f.height; ++y) {
      for (int x = 0; x < f.width; ++x)
        lum[size_t(x)] =
            (2.0 * channel(f, x, y, 16) + 5.0 * channel(f, x, y, 8) + channel(f, x, y, 0)) / 8;
      auto sign = [&](size_t x) { return (lum[x + 1] > lum[x]) - (lum[x + 1] < lum[x]); };
      for (size_t x = 0; x + 1 < lum.size();) {
        int s = sign(x);
        size_t end = x + 1;
        while (s != 0 && end + 1 < lum.size() && sign(end) == s) ++end;
        double lo = lum[x], hi = lum[end];
        if (std::fabs(hi - lo) >= 96) {
          // Where the run crosses a level, between pixels.
          auto at = [&](double level) {
            for (size_t i = x; i < end; ++i)
              if ((lum[i] - level) * (lum[i + 1] - level) <= 0)
                return double(i) + (level - lum[i]) / (lum[i + 1] - lum[i]);
            return double(x);
          };
          widths.push_back(std::fabs(at(lo + 0.9 * (hi - lo)) - at(lo + 0.1 * (hi - lo))));
        }
        x = end;
      }
    }
    std::nth_element(widths.begin(), widths.begin() + long(widths.size() / 2), widths.end());
    return widths.empty() ? 0 : widths[widths.size() / 2];
  }
  std::string quality_;
};

TEST_F(MainMenuAtTwiceThePixels, IsTheSamePictureHalvedAndAsSharpInItsPixels) {
  Frame one = menu(1, {960, 640});
  Frame stretched = menu(1, {1920, 1280});
  Frame two = menu(2, {1920, 1280});
  ASSERT_EQ(two.width, 1920);
  double diff = 0;
  for (int y = 0; y < 640; ++y)
    for (int x = 0; x < 960; ++x)
      for (int shift : {0, 8, 16})
        diff += std::abs(block(two, x, y, shift) - channel(one, x, y, shift));
  EXPECT_LT(diff / (960 * 640 * 3), 1.5) << "halved, the frame is the one of the 1x pictures";
  double sharp = edge_width(one), wide = edge_width(stretched), dense = edge_width(two);
  EXPECT_LE(dense, sharp * 1.2) << "edges of " << dense << " pixels against " << sharp;
  EXPECT_GT(wide, dense * 1.4) << "stretched, the 1x pictures' edges: " << wide << " pixels";
}

}  // namespace
