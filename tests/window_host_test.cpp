// The window host on SDL's offscreen video driver: real SDL events in, touches, the back key,
// screenshots and the lifecycle out, on the wall clock.
#include "host/window_host.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/offscreen_frame.h"
#include "engine/scene.h"
#include "tests/fixture.h"

using testing_support::EngineTest;

namespace {

// Each test queues SDL events or passes a script, then calls run(), which blocks until a quit
// event, the time limit or the script ends it. What happened is read afterwards from the trace,
// the director, the files and the counter of back keys. The window, the session and the director
// live for the whole test, so a later run() starts from the state the earlier one left.
class WindowHostTest : public EngineTest {
 protected:
  WindowHostTest() {
    // SDL reads the driver's name when its video starts, so the variable must be set before the
    // window is opened.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string why;
    window_ = host::Window::open(why);
    EXPECT_TRUE(window_) << why;
    auto scene = std::make_unique<eng::Scene>("WindowScene");
    // The handler is registered while the scene is still held here; after the move below, the
    // local pointer is null.
    engine().touches().add_back_key(*scene, [this] { ++backs_; });
    director().run_first(std::move(scene));
    eng::install_frame_writer(engine());
  }

  // SDL copies the event into its queue, so the address of a parameter is enough.
  static void push(SDL_Event e) { SDL_PushEvent(&e); }
  static SDL_Event button(Uint32 type, Uint8 which, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = which;
    e.button.x = x, e.button.y = y;
    return e;
  }
  static SDL_Event motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x, e.motion.y = y;
    return e;
  }
  static SDL_Event key(SDL_Keycode k) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    return e;
  }
  static SDL_Event window_event(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
  }
  static SDL_Event quit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    return e;
  }

  // The text is parsed here and its commands are passed on directly. The option gets a mere label,
  // and only when there is a script, so an empty text runs as an unscripted window.
  int run(host::Options o = {}, const std::string& script = {}) {
    std::optional<host::ScriptError> bad;
    auto commands = host::parse_script(script, bad);
    EXPECT_FALSE(bad);
    if (!script.empty()) o.script = "window-test-script";
    return window_->run(o, session_, commands);
  }

  std::unique_ptr<host::Window> window_;
  host::Session session_{engine(), data_ / "shots"};
  int backs_ = 0;
};

TEST_F(WindowHostTest, MouseIsTheFingerEscapeTheBackKeyF12AShotThenTheOverlay) {
  push(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 10));  // not the finger
  push(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 240, 160));
  push(motion(480, 320));
  push(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 720, 480));
  push(motion(0, 0));  // no finger down: not a touch
  push(key(SDLK_ESCAPE));
  push(key(SDLK_F12));
  push(quit());
  eng::Size overlay_output;
  // The renderer can be null, so the size is noted only when there is one to draw with.
  session_.window_overlay = [&](SDL_Renderer* r, eng::Canvas&, eng::Size output) {
    if (r) overlay_output = output;
  };
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(overlay_output, (eng::Size{960, 640})) << "the overlay is drawn over the frame";
  // SDL counts y down from the top and the engine up from the bottom of the 640 high frame: 160
  // becomes 480, 320 stays 320 and 480 becomes 160. The x values pass unchanged.
  struct {
    const char* phase;
    double x, y;
  } expected[] = {{"began", 240, 480}, {"moved", 480, 320}, {"ended", 720, 160}};
  auto touches = events("touch");
  ASSERT_EQ(touches.size(), std::size(expected));
  for (size_t i = 0; i < touches.size(); ++i) {
    EXPECT_EQ(touches[i].str("phase"), expected[i].phase);
    EXPECT_DOUBLE_EQ(std::get<double>(touches[i].fields["x"]), expected[i].x);
    EXPECT_DOUBLE_EQ(std::get<double>(touches[i].fields["y"]), expected[i].y);
  }
  EXPECT_EQ(backs_, 1);
  EXPECT_TRUE(std::filesystem::exists(data_ / "shots" / "shot-0.png"));
}

TEST_F(WindowHostTest, MinimisingGoesToTheBackgroundOnce) {
  // Without hooks of the application the window pauses and resumes the director itself.
  push(window_event(SDL_WINDOWEVENT_MINIMIZED));
  // Quitting does not resume the director, so the pause can be seen after the run and the next run
  // has something to restore.
  push(quit());
  run();
  EXPECT_TRUE(director().paused());
  push(window_event(SDL_WINDOWEVENT_RESTORED));
  push(quit());
  run();
  EXPECT_FALSE(director().paused());

  std::string calls;
  session_.to_background = [&] { calls += "background "; };
  session_.to_foreground = [&] { calls += "foreground "; };
  // Two minimise events in a row must call the hook once; the restore then calls the other hook
  // once.
  push(window_event(SDL_WINDOWEVENT_MINIMIZED));
  push(window_event(SDL_WINDOWEVENT_MINIMIZED));
  push(window_event(SDL_WINDOWEVENT_RESTORED));
  push(quit());
  run();
  EXPECT_EQ(calls, "background foreground ");
}

TEST_F(WindowHostTest, StepsRunOnTheWallClockUntilTheRunEnds) {
  // At 30 steps a second, 0.5 s makes 15 frames, 0.2 s makes 6 and 0.1 s makes 3. The last script
  // then taps a target that is not there, which ends the run with status 2.
  struct {
    std::optional<double> seconds;
    const char* script;
    int status;
    int64_t frames;
  } cases[] = {
      {0.5, "", 0, 15},
      {std::nullopt, "wait 0.2\n", 0, 6},
      {std::nullopt, "wait 0.1\ntap @nowhere\n", 2, 3},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.script);
    // The director keeps counting across the cases, so each one is measured as a difference.
    int64_t before = director().frames();
    // The lower bound allows 40 ms of slack: 15 frames must take at least 500 - 40 = 460 ms, and 3
    // frames 60 ms. A case of one frame would give 33 - 40, which wraps to a huge unsigned number.
    Uint64 start = SDL_GetTicks64();
    host::Options o;
    o.seconds = c.seconds;
    EXPECT_EQ(run(o, c.script), c.status);
    EXPECT_EQ(director().frames() - before, c.frames);
    // Real time passes with the steps (a loaded machine only makes it longer).
    EXPECT_GE(SDL_GetTicks64() - start, Uint64(c.frames * 1000 / 30 - 40));
  }
}

}  // namespace
