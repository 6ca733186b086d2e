// The window host on the display there is (the virtual one in CI), or on SDL's offscreen
// video driver without one: real SDL events in, touches, the back key, screenshots, full
// screen and the lifecycle out, on the wall clock.
#include "host/window_host.h"

#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "engine/offscreen_frame.h"
#include "engine/scene.h"
#include "engine/textures.h"
#include "engine/whole_file.h"
#include "host/frame_writers.h"
#include "tests/support/fixture.h"
#include "tests/support/pixels.h"
#include "tests/support/x11_window.h"

using testing_support::EngineTest;

namespace {

// Reads a named pipe to its end: its writer cannot finish its file before this opens it.
// Gives up, with what it has, once `deadline` has passed.
std::string read_pipe(const std::filesystem::path& pipe,
                      std::chrono::steady_clock::time_point deadline) {
  std::string bytes;
  int fd = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  if (fd < 0) return bytes;
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd p{fd, POLLIN, 0};
    // No writer yet wakes nothing; one that has written and closed wakes with the end.
    if (left.count() <= 0 || poll(&p, 1, int(left.count())) <= 0) break;
    char buffer[65536];
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    bytes.append(buffer, size_t(n));
  }
  close(fd);
  return bytes;
}

class WindowHostTest : public EngineTest {
 protected:
  WindowHostTest() {
    std::string why;
    window_ = host::Window::open(why);
    if (!window_) {
      setenv("SDL_VIDEODRIVER", "offscreen", 1);
      window_ = host::Window::open(why);
    }
    EXPECT_TRUE(window_) << why;
    // What opening the window reported is not part of any test.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    auto scene = std::make_unique<eng::Scene>("WindowScene");
    engine().touches().add_back_key(*scene, [this] { ++backs_; });
    director().run_first(std::move(scene));
    eng::install_frame_writer(engine());
  }

  static void push(SDL_Event e) { SDL_PushEvent(&e); }
  static SDL_Event button(Uint32 type, Uint8 which, int x, int y, Uint32 mouse = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = which;
    e.button.which = mouse;
    e.button.x = x, e.button.y = y;
    return e;
  }
  static SDL_Event motion(int x, int y, Uint32 mouse = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = mouse;
    e.motion.x = x, e.motion.y = y;
    return e;
  }
  static SDL_Event finger(Uint32 type, SDL_TouchID device, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x, e.tfinger.y = y;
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

  // Plays `seconds` more of game time.
  int run_for(double seconds) {
    host::Options o;
    o.seconds = director().time() + seconds;
    return run(o);
  }
  struct Touch {
    std::string phase;
    double x, y;
    bool operator==(const Touch&) const = default;
  };
  friend std::ostream& operator<<(std::ostream& out, const Touch& t) {
    return out << t.phase << " " << t.x << "," << t.y;
  }
  // The touches the game received from the trace's n-th event on, each at a step of its own.
  std::vector<Touch> touches_since(size_t n) {
    std::vector<Touch> out;
    double last_t = -1;
    for (size_t i = n; i < trace_.size(); ++i) {
      auto& e = trace_[i];
      if (e.ev != "touch") continue;
      EXPECT_GT(e.t, last_t) << "two touch events before one step";
      last_t = e.t;
      out.push_back(
          {e.str("phase"), std::get<double>(e.fields.at("x")), std::get<double>(e.fields.at("y"))});
    }
    return out;
  }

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
  eng::Size overlay_output;
  session_.window_overlay = [&](SDL_Renderer* r, eng::Canvas&, eng::Size output) {
    if (r) overlay_output = output;
  };
  EXPECT_EQ(run_for(0.5), 0);
  EXPECT_EQ(overlay_output, (eng::Size{960, 640})) << "the overlay is drawn over the frame";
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

// The window wired as station wires it: F12 and the game's photo are written off the stepping
// thread. Their temporary files are named pipes that nobody reads until three more frames have
// begun, so neither file can be finished before then; the game hears of the photo only after its
// file is whole. Then with plain files: all are whole once the frame writer has finished.
TEST_F(WindowHostTest, F12AndAPhotoLeaveTheFramesGoingAndTheirFilesAreWholeAtTheEnd) {
  auto frames = host::install_frame_writers(session_, true);
  auto shots = data_ / "shots";
  std::filesystem::create_directories(shots);
  auto shot = shots / ("shot-" + std::to_string(director().frames()) + ".png");
  auto photo = data_ / "GalleryImageName.png";
  // Each file is written under its temporary name first.
  auto pipe_of = [](const std::filesystem::path& file) { return eng::temporary_name(file); };
  ASSERT_EQ(mkfifo(pipe_of(shot).c_str(), 0600), 0);
  ASSERT_EQ(mkfifo(pipe_of(photo).c_str(), 0600), 0);
  std::atomic<int> steps{0}, steps_when_read{-1};
  int photo_step = 1, heard_at = -1;
  bool heard_ok = false;
  session_.before_step.push_back([&] {
    if (++steps != photo_step) return;
    engine().capture_next_frame("GalleryImageName.png", [&](bool ok, const std::string&) {
      heard_ok = ok;
      heard_at = steps;
    });
  });
  std::string shot_bytes, photo_bytes;
  std::thread reader([&] {
    using Clock = std::chrono::steady_clock;
    for (auto give_up = Clock::now() + std::chrono::seconds(10);
         steps < photo_step + 3 && Clock::now() < give_up;)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    steps_when_read = steps.load();
    // In the order queued, as a queue of one thread writes them.
    auto deadline = Clock::now() + std::chrono::seconds(10);
    shot_bytes = read_pipe(pipe_of(shot), deadline);
    photo_bytes = read_pipe(pipe_of(photo), deadline);
  });
  push(key(SDLK_F12));
  for (int i = 0; i < 100 && heard_at < 0; ++i) run_for(0.1);
  reader.join();
  EXPECT_GE(steps_when_read, photo_step + 3) << "a frame waited for a file";
  EXPECT_TRUE(heard_ok);
  EXPECT_GT(heard_at, steps_when_read) << "the game heard of the photo before it was whole";
  ASSERT_EQ(events("capture").size(), 1u);
  EXPECT_EQ(events("capture")[0].fields["ok"], eng::TraceValue(true));
  for (auto* bytes : {&shot_bytes, &photo_bytes}) {
    std::ofstream(data_ / "read.png", std::ios::binary) << *bytes;
    testing_support::Picture read(data_ / "read.png");
    EXPECT_EQ(read.width(), 960);
    EXPECT_EQ(read.height(), 640);
  }

  std::filesystem::remove(shot);
  std::filesystem::remove(photo);
  shot = shots / ("shot-" + std::to_string(director().frames()) + ".png");
  photo_step = steps + 3;  // the last step of the run
  push(key(SDLK_F12));
  run_for(0.1);
  frames->finish_writes();  // as station does before it ends
  for (auto& file : {shot, photo}) {
    testing_support::Picture written(file);
    EXPECT_EQ(written.width(), 960) << file;
    EXPECT_EQ(written.height(), 640) << file;
  }
  for (auto& e : events("error")) EXPECT_EQ(e.str("text").find("cannot write"), std::string::npos);
}

// Fractions of the 960 x 640 window to design points: x * 960, 640 - y * 640.
TEST_F(WindowHostTest, TheFirstFingerOrTheMouseDownOwnsTheTouchUntilItLifts) {
  constexpr SDL_TouchID screen = 7, other_screen = 8;
  const Uint32 from_touch = SDL_TOUCH_MOUSEID;
  struct Case {
    const char* name;
    std::vector<SDL_Event> events;
    std::vector<Touch> touches;
  } cases[] = {
      {"one finger",
       {finger(SDL_FINGERDOWN, screen, 1, .25f, .25f),
        finger(SDL_FINGERMOTION, screen, 1, .5f, .5f), finger(SDL_FINGERUP, screen, 1, .75f, .75f)},
       {{"began", 240, 480}, {"moved", 480, 320}, {"ended", 720, 160}}},
      {"a second finger while the first is down, then alone",
       {finger(SDL_FINGERDOWN, screen, 1, .25f, .25f), finger(SDL_FINGERDOWN, screen, 2, .5f, .5f),
        finger(SDL_FINGERDOWN, other_screen, 1, .5f, .5f),
        finger(SDL_FINGERMOTION, screen, 2, .6f, .6f),
        finger(SDL_FINGERMOTION, other_screen, 1, .6f, .6f),
        finger(SDL_FINGERMOTION, screen, 1, .5f, .5f), finger(SDL_FINGERUP, screen, 2, .6f, .6f),
        finger(SDL_FINGERUP, screen, 1, .75f, .75f), finger(SDL_FINGERDOWN, screen, 2, .1f, .5f),
        finger(SDL_FINGERUP, screen, 2, .1f, .5f)},
       {{"began", 240, 480},
        {"moved", 480, 320},
        {"ended", 720, 160},
        {"began", 96, 320},
        {"ended", 96, 320}}},
      {"a finger and the mouse together",
       {button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 240, 160),
        finger(SDL_FINGERDOWN, screen, 1, .5f, .5f), finger(SDL_FINGERMOTION, screen, 1, .6f, .6f),
        motion(480, 320), finger(SDL_FINGERUP, screen, 1, .6f, .6f),
        button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 720, 480),
        finger(SDL_FINGERDOWN, screen, 1, .5f, .5f),
        button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10), motion(20, 20),
        button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 20, 20),
        finger(SDL_FINGERUP, screen, 1, .5f, .25f)},
       {{"began", 240, 480},
        {"moved", 480, 320},
        {"ended", 720, 160},
        {"began", 480, 320},
        {"ended", 480, 480}}},
      {"SDL's mouse made from a finger is no second touch",
       {button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 240, 160, from_touch),
        finger(SDL_FINGERDOWN, screen, 1, .25f, .25f), motion(480, 320, from_touch),
        finger(SDL_FINGERMOTION, screen, 1, .5f, .5f),
        button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 720, 480, from_touch),
        finger(SDL_FINGERUP, screen, 1, .75f, .75f)},
       {{"began", 240, 480}, {"moved", 480, 320}, {"ended", 720, 160}}},
      {"SDL's finger made from the mouse is the mouse itself",
       {finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, .5f, .5f),
        button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 240, 160),
        finger(SDL_FINGERUP, SDL_MOUSE_TOUCHID, 0, .5f, .5f),
        button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 720, 480)},
       {{"began", 240, 480}, {"ended", 720, 160}}},
      {"moves waiting for one step reach the game as the last of them",
       {finger(SDL_FINGERDOWN, screen, 1, .25f, .25f),
        finger(SDL_FINGERMOTION, screen, 1, .3f, .3f),
        finger(SDL_FINGERMOTION, screen, 1, .4f, .4f),
        finger(SDL_FINGERMOTION, screen, 1, .5f, .5f), finger(SDL_FINGERUP, screen, 1, .75f, .75f)},
       {{"began", 240, 480}, {"moved", 480, 320}, {"ended", 720, 160}}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    size_t from = trace_.size();
    for (auto& e : c.events) push(e);
    run_for(0.5);
    EXPECT_EQ(touches_since(from), c.touches);
  }
}

// A finger that has rested half a second (moved no more than 10 design points) gives way to
// a new one, mouse or finger: the resting one is cancelled (a dragged item snaps back) and
// the new one begins. A moving one, or one just down, keeps the touch. Events are pushed at
// given steps, and the window never runs ahead of the wall clock, so step 24 comes at least
// 0.8 s after step 0.
TEST_F(WindowHostTest, ARestingFingerGivesWayToANewOneAndAMovingOneKeepsTheTouch) {
  constexpr SDL_TouchID screen = 7;
  auto down = [](SDL_FingerID id, float x, float y) {
    return finger(SDL_FINGERDOWN, screen, id, x, y);
  };
  auto move = [](SDL_FingerID id, float x, float y) {
    return finger(SDL_FINGERMOTION, screen, id, x, y);
  };
  auto up = [](SDL_FingerID id, float x, float y) {
    return finger(SDL_FINGERUP, screen, id, x, y);
  };
  // y 0.25 is design y 480, 0.2578125 is 475 (within reach) and 0.28125 is 460 (beyond).
  std::vector<std::pair<int, SDL_Event>> waving = {{0, down(1, .25f, .25f)}};
  std::vector<std::string> waving_phases = {"began"};
  for (int step = 2; step <= 28; step += 2) {
    waving.push_back({step, move(1, .25f, step % 4 ? .25f : .28125f)});
    waving_phases.push_back("moved");
  }
  waving_phases.push_back("ended");
  waving.push_back({24, down(2, .5f, .5f)});
  waving.push_back({30, up(2, .5f, .5f)});
  waving.push_back({32, up(1, .25f, .25f)});
  struct Case {
    const char* name;
    std::vector<std::pair<int, SDL_Event>> events;  // pushed before that step
    std::vector<Touch> touches;                     // empty: only `phases` checked
    std::vector<std::string> phases;
  } cases[] = {
      {"a finger at rest, a little wiggle included, gives way",
       {{0, down(1, .25f, .25f)},
        {1, move(1, .25f, .2578125f)},
        {24, down(2, .5f, .5f)},
        {26, move(1, .75f, .75f)},
        {26, up(1, .75f, .75f)},
        {28, up(2, .5f, .75f)}},
       {{"began", 240, 480},
        {"moved", 240, 475},
        {"cancelled", 240, 475},
        {"began", 480, 320},
        {"ended", 480, 160}},
       {}},
      {"the mouse at rest gives way to a finger",
       {{0, button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 240, 160)},
        {24, down(2, .5f, .5f)},
        {26, button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 240, 160)},
        {28, up(2, .5f, .5f)}},
       {{"began", 240, 480}, {"cancelled", 240, 480}, {"began", 480, 320}, {"ended", 480, 320}},
       {}},
      {"a finger just down keeps the touch",
       {{0, down(1, .25f, .25f)},
        {6, down(2, .5f, .5f)},
        {8, up(2, .5f, .5f)},
        {10, up(1, .25f, .25f)}},
       {{"began", 240, 480}, {"ended", 240, 480}},
       {}},
      {"a finger that keeps moving keeps the touch", waving, {}, waving_phases},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    size_t from = trace_.size();
    int64_t start = director().frames();
    session_.before_step.assign(1, [&] {
      for (auto& [step, e] : c.events)
        if (director().frames() == start + step) push(e);
    });
    run_for(1.2);
    session_.before_step.clear();
    auto got = touches_since(from);
    if (!c.touches.empty()) {
      EXPECT_EQ(got, c.touches);
      continue;
    }
    std::vector<std::string> phases;
    for (auto& t : got) phases.push_back(t.phase);
    EXPECT_EQ(phases, c.phases);
  }
}

// The window hands a touch to the game as soon as it comes in the wait between two steps (a
// tap's work is then done before the next frame), yet the game sees it exactly where it would
// at the next step: one touch event a step, and none once the run's last step has run.
TEST_F(WindowHostTest, ATouchThatComesBetweenStepsReachesTheGameBeforeTheNextOneAlone) {
  int64_t start = director().frames();
  auto at_step = [&](int64_t k) { return double(start + k) * eng::Director::kStep; };
  session_.before_step.push_back([&] {
    if (director().frames() == start + 2) {  // pushed as the third step runs
      push(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 240, 160));
      push(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 240, 160));
    }
  });
  run_for(0.2);
  auto touches = events("touch");
  ASSERT_EQ(touches.size(), 2u);
  EXPECT_DOUBLE_EQ(touches[0].t, at_step(3)) << "after the third step, before the fourth";
  EXPECT_DOUBLE_EQ(touches[1].t, at_step(4));
  session_.before_step.clear();

  size_t from = trace_.size();
  for (Uint32 type :
       {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP})
    push(button(type, SDL_BUTTON_LEFT, 100, 160));
  run_for(eng::Director::kStep);
  EXPECT_EQ(touches_since(from).size(), 1u) << "one step, one touch";
}

// The keys a step changes are written once its frame is shown, not within the frame; and
// what going away changed is on disk while the window waits in the background.
TEST_F(WindowHostTest, KeysAreWrittenOnceTheFrameIsShownAndBeforeTheBackground) {
  auto on_disk = [&](const char* key) {
    std::ifstream in(engine().files().writable_dir() / "station-keys.json");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    return text.find(key) != std::string::npos;
  };
  std::vector<std::string> seen;
  bool set = false, drawn = false;
  session_.before_step.push_back([&] {
    if (drawn && seen.size() == 1) seen.push_back(on_disk("stepKey") ? "then on disk" : "lost");
    if (!set && director().frames() == 2) {
      engine().store().set_bool("stepKey", true);
      set = true;
    }
  });
  session_.window_overlay = [&](SDL_Renderer*, eng::Canvas&, eng::Size) {
    if (set && !drawn) seen.push_back(on_disk("stepKey") ? "written in the frame" : "not yet");
    drawn = drawn || set;
  };
  run_for(0.3);
  EXPECT_EQ(seen, (std::vector<std::string>{"not yet", "then on disk"}));

  session_.to_background = [&] {
    director().pause();
    engine().store().set_bool("awayKey", true);
  };
  session_.to_foreground = [&] { director().resume(); };
  push(window_event(SDL_WINDOWEVENT_MINIMIZED));
  std::atomic<bool> away_on_disk{false};
  // Nothing else writes until the window is back, so waiting for the file cannot pass early.
  std::thread restorer([&] {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!(away_on_disk = on_disk("awayKey")) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    push(window_event(SDL_WINDOWEVENT_RESTORED));
  });
  run_for(0.1);
  restorer.join();
  EXPECT_TRUE(away_on_disk);
}

// On an X server (the virtual one in CI has no window manager) the window's size is the one the
// server gives it, not only the one SDL reports. The pictures asked for are of the set its size
// wants: twice the pixels once it is more than a quarter larger than the design.
TEST_F(WindowHostTest, FullScreenAndAnyWindowSizeAreFilledWithTheSameStretch) {
  eng::Size output;
  session_.window_overlay = [&](SDL_Renderer*, eng::Canvas&, eng::Size o) { output = o; };
  SDL_Window* w = window_->sdl_window();
  auto size = [&] {
    int width = 0, height = 0;
    SDL_GetWindowSize(w, &width, &height);
    return SDL_Point{width, height};
  };
  auto click_quarters = [&](SDL_Point expected) {
    auto [width, height] = size();
    EXPECT_EQ(width, expected.x);
    EXPECT_EQ(height, expected.y);
    if (auto real = testing_support::x11_window_size(w)) {
      EXPECT_EQ(real->x, width) << "the X window is as wide as SDL says";
      EXPECT_EQ(real->y, height);
    }
    size_t from = trace_.size();
    push(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, width / 4, height / 4));
    push(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, width * 3 / 4, height * 3 / 4));
    run_for(0.2);
    EXPECT_EQ(output, (eng::Size{float(width), float(height)})) << "the frame fills the window";
    EXPECT_EQ(touches_since(from), (std::vector<Touch>{{"began", 240, 480}, {"ended", 720, 160}}));
    EXPECT_EQ(engine().textures().density(), eng::picture_density(output, {960, 640}));
  };
  SDL_Rect display;
  ASSERT_EQ(SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(w), &display), 0);
  SDL_Point windowed = size();
  auto windowed_at = testing_support::x11_window_position(w);
  push(key(SDLK_F11));
  run_for(0.2);
  EXPECT_TRUE(window_->full_screen());
  // Without a window manager nothing moves it there but the window itself: at its old place
  // its right and bottom edges would be off the screen.
  if (auto at = testing_support::x11_window_position(w)) {
    EXPECT_EQ(at->x, display.x) << "the full screen window at the display's left edge";
    EXPECT_EQ(at->y, display.y) << "and at its top";
  }
  click_quarters({display.w, display.h});
  push(key(SDLK_F11));
  run_for(0.2);
  EXPECT_FALSE(window_->full_screen());
  // SDL's offscreen driver leaves a window at the display's size after full screen.
  if (testing_support::x11_window_size(w)) {
    EXPECT_EQ(size().x, windowed.x);
    EXPECT_EQ(size().y, windowed.y);
    auto at = testing_support::x11_window_position(w);
    ASSERT_TRUE(at && windowed_at);
    EXPECT_EQ(at->x, windowed_at->x) << "back in its place";
    EXPECT_EQ(at->y, windowed_at->y);
  }
  click_quarters(size());
  SDL_SetWindowSize(w, 1300, 820);
  click_quarters({1300, 820});
  EXPECT_EQ(engine().textures().density(), 2);
  SDL_SetWindowSize(w, 480, 400);
  click_quarters({480, 400});
  EXPECT_EQ(engine().textures().density(), 1);
}

TEST_F(WindowHostTest, InTheBackgroundNothingStepsOrDrawsUntilTheWindowComesBack) {
  std::vector<Uint64> steps, draws;
  session_.before_step.push_back([&] { steps.push_back(SDL_GetTicks64()); });
  session_.window_overlay = [&](SDL_Renderer*, eng::Canvas&, eng::Size) {
    draws.push_back(SDL_GetTicks64());
  };
  std::atomic<Uint64> restored{0};
  push(window_event(SDL_WINDOWEVENT_MINIMIZED));
  std::thread restorer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    restored = SDL_GetTicks64();
    push(window_event(SDL_WINDOWEVENT_RESTORED));
  });
  Uint64 start = SDL_GetTicks64();
  run_for(0.3);
  restorer.join();
  EXPECT_GE(SDL_GetTicks64() - start, 400u);
  ASSERT_EQ(steps.size(), 9u) << "the run resumed where it was";
  ASSERT_FALSE(draws.empty());
  EXPECT_GE(steps.front(), restored.load());
  EXPECT_GE(draws.front(), restored.load());
  EXPECT_FALSE(director().paused());
}

TEST_F(WindowHostTest, AFingerDownAsTheWindowGoesAwayIsCancelled) {
  push(finger(SDL_FINGERDOWN, 1, 1, .25f, .25f));
  push(window_event(SDL_WINDOWEVENT_MINIMIZED));
  push(finger(SDL_FINGERUP, 1, 1, .5f, .5f));  // lifted while away: not a touch
  push(window_event(SDL_WINDOWEVENT_RESTORED));
  run_for(0.3);
  EXPECT_EQ(touches_since(0), (std::vector<Touch>{{"began", 240, 480}, {"cancelled", 240, 480}}));
}

TEST_F(WindowHostTest, MinimisingGoesToTheBackgroundOnce) {
  // Without hooks of the application the window pauses and resumes the director itself.
  push(window_event(SDL_WINDOWEVENT_MINIMIZED));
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
  push(window_event(SDL_WINDOWEVENT_MINIMIZED));
  push(window_event(SDL_WINDOWEVENT_MINIMIZED));
  push(window_event(SDL_WINDOWEVENT_RESTORED));
  push(quit());
  run();
  EXPECT_EQ(calls, "background foreground ");
}

TEST_F(WindowHostTest, StepsRunOnTheWallClockUntilTheRunEnds) {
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
    int64_t before = director().frames();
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
