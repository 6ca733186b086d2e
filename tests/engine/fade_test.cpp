// The fade between scenes on SDL's software renderer: its black worked into the pixels and
// laid by the renderer's fill, recorded and replayed, and the next scene's textures made
// while the fade still shows the old one.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/frame_painter.h"
#include "engine/recorded_frame.h"
#include "engine/scene.h"
#include "engine/sdl_call.h"
#include "engine/sdl_canvas.h"
#include "engine/sprite.h"
#include "engine/textures.h"
#include "tests/support/fixture.h"
#include "tests/support/pixels.h"

using namespace eng;
using testing_support::EngineTest;
using testing_support::Rgb;

namespace {

// A software renderer on a design-size surface, with a canvas that darkens the surface's
// pixels itself or (as over a window) leaves the black to the renderer's fill.
struct Software {
  explicit Software(bool own_pixels)
      : surface(SDL_CreateRGBSurfaceWithFormat(0, 960, 640, 32, SDL_PIXELFORMAT_ARGB8888)),
        renderer(SDL_CreateSoftwareRenderer(surface)),
        canvas(renderer, {960, 640}, own_pixels ? surface : nullptr) {}
  ~Software() {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  // A frame as the window makes it: painted, shown, then the coming scene prepared.
  void paint(Engine& engine, Canvas* through = nullptr) {
    canvas.begin_frame();
    paint_frame(engine, through ? *through : canvas);
    SDL_RenderPresent(renderer);
    prepare_coming_scene(engine, through ? *through : canvas);
  }
  std::vector<uint8_t> bytes() const {
    auto* p = static_cast<const uint8_t*>(surface->pixels);
    return {p, p + size_t(surface->pitch) * size_t(surface->h)};
  }
  SDL_Surface* surface;
  SDL_Renderer* renderer;
  SdlCanvas canvas;
};

// Counts what reaches the real canvas's prepare().
class CountingPrepares final : public Canvas {
 public:
  explicit CountingPrepares(SdlCanvas& target) : target_(target) {}
  void draw_image(const Image& image, const Affine& to_world, Rect dest, Rect source, Color3 tint,
                  uint8_t opacity) override {
    target_.draw_image(image, to_world, dest, source, tint, opacity);
  }
  void fill_rect(const Affine& to_world, Rect dest, Color3 color, uint8_t opacity) override {
    target_.fill_rect(to_world, dest, color, opacity);
  }
  void darken(uint8_t opacity) override { target_.darken(opacity); }
  bool preparing(const Node* scene, int frames_left) override {
    return target_.preparing(scene, frames_left);
  }
  void prepare(const Image& image, bool drawn) override {
    ++prepared;
    target_.prepare(image, drawn);
  }
  int prepared = 0;

 private:
  SdlCanvas& target_;
};

class FadeTest : public EngineTest {
 protected:
  FadeTest() {
    using testing_support::write_solid_png;
    write_solid_png(assets_ / "red.png", 100, 100, {255, 0, 0});
    write_solid_png(assets_ / "green.png", 100, 100, {0, 255, 0});
    write_solid_png(assets_ / "screen.png", 960, 640, {0, 0, 255});
  }
  static Sprite* add(Node* parent, const std::string& image, Vec2 at, float scale = 1) {
    auto* s = parent->add(Sprite::make(image));
    s->set_anchor({0, 0});
    s->set_position(at);
    s->set_scale(scale);
    return s;
  }
  // The old scene all red, the new one all green, the change begun.
  void change_red_to_green() {
    auto old = std::make_unique<Scene>("Old");
    add(old.get(), "red.png", {0, 0})->set_scale(9.6f, 6.4f);
    auto next = std::make_unique<Scene>("New");
    add(next.get(), "green.png", {0, 0})->set_scale(9.6f, 6.4f);
    director().run_first(std::move(old));
    director().replace(std::move(next));
  }
};

TEST_F(FadeTest, TheBlackIsTheSameWorkedIntoThePixelsAsLaidByTheRenderersFill) {
  change_red_to_green();
  Software pixels(true), fill(false);
  struct {
    int frame;  // since the change began
    Rgb expected;
  } cases[] = {
      {1, {221, 0, 0}},  // 1/30 s: 13.3 % black
      {3, {153, 0, 0}},  // 40 %
      {7, {17, 0, 0}},   // the darkest frame of the old scene: 93.3 %
      {8, {0, 17, 0}},   // the new scene under the same
      {12, {0, 153, 0}}, {14, {0, 221, 0}},
  };
  for (auto& c : cases) {
    steps(c.frame - int(director().frames()));
    pixels.paint(engine());
    fill.paint(engine());
    for (auto [x, y] : {std::pair{0, 0}, {480, 320}, {959, 639}}) {
      Rgb ours = testing_support::pixel(pixels.surface, x, y);
      Rgb sdl = testing_support::pixel(fill.surface, x, y);
      EXPECT_EQ(ours, c.expected) << "frame " << c.frame << " at " << x << "," << y;
      EXPECT_TRUE(testing_support::near(sdl, c.expected, 1))
          << "frame " << c.frame << " filled: " << sdl << " at " << x << "," << y;
    }
  }
}

// What a screenshot and the benchmark's raw replay rely on: the darkening is one of the
// frame's calls like any other, and replaying them gives the same bytes.
TEST_F(FadeTest, AFadeFrameRecordedAndReplayedGivesTheSameBytes) {
  change_red_to_green();
  add(director().outgoing(), "green.png", {300, 200}, 0.5f)->set_rotation(30);
  add(director().outgoing(), "screen.png", {400, 100}, 0.2f)->set_opacity(128);
  steps(5);
  Software drawn(true);
  std::vector<SdlCall> calls;
  drawn.canvas.record_calls(&calls);
  drawn.paint(engine());
  drawn.canvas.record_calls(nullptr);
  auto expected = drawn.bytes();
  EXPECT_EQ(calls.back().kind, SdlCall::kDarken);

  SDL_SetRenderDrawColor(drawn.renderer, 0, 0, 0, 255);
  SDL_RenderClear(drawn.renderer);
  for (const auto& call : calls) issue(drawn.renderer, call);
  SDL_RenderPresent(drawn.renderer);
  EXPECT_TRUE(drawn.bytes() == expected) << "raw replay of the calls";

  RecordedFrame recorded;
  paint_frame(engine(), recorded);
  Software replayed(true);
  replayed.canvas.begin_frame();
  recorded.replay(replayed.canvas);
  SDL_RenderPresent(replayed.renderer);
  EXPECT_TRUE(replayed.bytes() == expected) << "recorded frame replayed elsewhere";
}

// Decoded ahead on the cache's thread, or by the canvas itself as it prepares (a page has
// no second thread); with the usual time to spare a frame, or none (a slow processor, where
// only the owed work is made).
class FadePrepareTest : public FadeTest,
                        public ::testing::WithParamInterface<std::tuple<bool, bool>> {};
INSTANTIATE_TEST_SUITE_P(DecodedAheadAndByTheCanvas, FadePrepareTest,
                         ::testing::Combine(::testing::Bool(), ::testing::Bool()));

// Two screenfuls and a dozen small images: by the last frame that shows the old scene each
// has its texture, and once a pass has found nothing left to make, no frame looks again.
TEST_P(FadePrepareTest, EveryImageOfTheNextSceneHasItsTextureBeforeItShows) {
  const auto [canvas_decodes, time_to_spare] = GetParam();
  director().run_first(std::make_unique<Scene>("Old"));
  auto next = std::make_unique<Scene>("New");
  add(next.get(), "screen.png", {0, 0});
  add(next.get(), "screen.png", {0, 0}, 0.5f);  // the same image twice
  std::vector<std::string> files{"screen.png"};
  for (int i = 0; i < 12; ++i) {
    files.push_back("small" + std::to_string(i) + ".png");
    testing_support::write_solid_png(assets_ / files.back(), 60 + i, 40, {200, 100, 0});
    add(next.get(), files.back(), {float(70 * i), 300});
  }
  auto* hidden = add(next.get(), "red.png", {0, 0});
  hidden->set_visible(false);
  std::vector<std::shared_ptr<const Image>> images;
  for (auto& f : files) images.push_back(engine().textures().get(f));
  if (!canvas_decodes)
    for (auto& image : images) image->pixels();  // as if decoded ahead
  director().replace(std::move(next));

  Software target(true);
  if (canvas_decodes) target.canvas.decode_while_preparing();
  if (!time_to_spare) target.canvas.set_prepare_time({});
  CountingPrepares counting(target.canvas);
  int frames = 0;
  bool all_before = false;
  while (director().shown_scene() == director().outgoing()) {
    counting.prepared = 0;
    target.paint(engine(), &counting);
    ++frames;
    if (all_before) {
      EXPECT_EQ(counting.prepared, 0) << "frame " << frames;
    }
    all_before = std::all_of(images.begin(), images.end(),
                             [&](auto& image) { return target.canvas.has_texture(*image); });
    steps(1);
  }
  EXPECT_EQ(frames, 8);  // the frame of the change and the seven after it
  for (size_t i = 0; i < images.size(); ++i)
    EXPECT_TRUE(target.canvas.has_texture(*images[i])) << files[i];
  EXPECT_FALSE(target.canvas.has_texture(*engine().textures().get("red.png")))
      << "a hidden node's image waits for its first drawing";
}

// Where the canvas decodes, the work of two screenfuls (their decoding and their textures)
// is cut into pieces spread over the frames of the fade, even with no time to spare: no frame
// decodes a whole one, as one that showed the new scene would have to.
TEST_F(FadeTest, ACanvasThatDecodesSpreadsTheWorkOverTheFramesLeft) {
  director().run_first(std::make_unique<Scene>("Old"));
  auto next = std::make_unique<Scene>("New");
  testing_support::write_solid_png(assets_ / "screen2.png", 960, 640, {0, 90, 0});
  add(next.get(), "screen.png", {0, 0});
  add(next.get(), "screen2.png", {0, 0});
  std::vector<std::shared_ptr<const Image>> images{engine().textures().get("screen.png"),
                                                   engine().textures().get("screen2.png")};
  director().replace(std::move(next));
  Software target(true);
  target.canvas.decode_while_preparing();
  target.canvas.set_prepare_time({});
  auto to_decode = [&] { return images[0]->rows_to_decode() + images[1]->rows_to_decode(); };
  const int work = 2 * 2 * 640;  // rows decoded, then rows made into textures
  std::vector<int> decoded;
  while (director().shown_scene() == director().outgoing()) {
    int before = to_decode();
    target.paint(engine());
    decoded.push_back(before - to_decode());
    steps(1);
  }
  ASSERT_EQ(decoded.size(), 8u);
  for (size_t i = 0; i < decoded.size(); ++i)
    EXPECT_LE(decoded[i], work / 6) << "rows decoded in frame " << i + 1;
  EXPECT_EQ(to_decode(), 0);
  for (auto& image : images) EXPECT_TRUE(target.canvas.has_texture(*image));
}

// Records which images reach prepare(), and whether as drawn by the scene's first frame.
class PrepareLog final : public Canvas {
 public:
  void draw_image(const Image&, const Affine&, Rect, Rect, Color3, uint8_t) override {}
  void fill_rect(const Affine&, Rect, Color3, uint8_t) override {}
  void darken(uint8_t) override {}
  bool preparing(const Node* scene, int) override { return scene != nullptr; }
  void prepare(const Image& image, bool drawn) override {
    log[image.file().filename().string()] = drawn;
  }
  std::map<std::string, bool> log;
};

TEST_F(FadeTest, OnlyImagesTheFirstFrameDrawsAreOwedBeforeTheSceneShows) {
  director().run_first(std::make_unique<Scene>("Old"));
  auto next = std::make_unique<Scene>("New");
  const char* names[] = {"shown", "clear", "flat", "flat-parent", "hidden"};
  for (const char* n : names)
    testing_support::write_solid_png(assets_ / (std::string(n) + ".png"), 10, 10, {9, 9, 9});
  add(next.get(), "shown.png", {0, 0});
  add(next.get(), "clear.png", {0, 0})->set_opacity(0);
  add(next.get(), "flat.png", {0, 0})->set_scale(0, 1);
  add(add(next.get(), "red.png", {0, 0}, 0), "flat-parent.png", {0, 0});
  add(next.get(), "hidden.png", {0, 0})->set_visible(false);
  director().replace(std::move(next));
  PrepareLog canvas;
  prepare_coming_scene(engine(), canvas);
  EXPECT_EQ(canvas.log, (std::map<std::string, bool>{
                            {"shown.png", true},
                            {"clear.png", false},
                            {"flat.png", false},
                            {"red.png", false},
                            {"flat-parent.png", false},
                        }));
}

}  // namespace
