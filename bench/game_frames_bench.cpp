// Frames of the real game, each one step and one drawing by the software renderer, as the
// window makes them: around a scene change, with a photo taken, and a frame saved as PNG.
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "bench/game_engine.h"
#include "engine/engine.h"
#include "engine/offscreen_frame.h"
#include "engine/png_file.h"
#include "engine/read_ahead.h"
#include "framework/navigation.h"
#include "scenes/main_menu.h"
#include "scenes/selection.h"

namespace {

using Clock = std::chrono::steady_clock;

// The game's engine, drawing offscreen.
struct Game : bench::GameEngine {
  std::unique_ptr<eng::OffscreenFrame> frame;

  Game() {
    frame = std::make_unique<eng::OffscreenFrame>(*engine, engine->view().design);
    // As the window has it.
    engine->textures().decode_ahead();
    eng::read_asset_files_ahead(*engine);
    engine->host_writes_keys = true;
  }
  ~Game() { frame.reset(); }
  // Milliseconds of one step and one drawing, the frames 1/30 s apart, as the window's are,
  // so threads working meanwhile get their time. As in the window's wait between frames,
  // `before` (a tap's handler making a scene, say) runs ahead of the frame, and the keys are
  // written and the coming scene's textures made after it; both are timed apart.
  double frame_ms(const std::function<void()>& before = {}) {
    auto idle = Clock::now();
    if (before) before();
    before_ms = ms_since(idle);
    std::this_thread::sleep_until(next_frame);
    auto start = Clock::now();
    next_frame = std::max(next_frame + kFrame, start);
    engine->director().step();
    step_ms = ms_since(start);
    frame->render();
    double ms = ms_since(start);
    auto shown = Clock::now();
    engine->write_keys();
    frame->prepare_coming_scene();
    after_ms = ms_since(shown);
    return ms;
  }
  static double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  }
  static constexpr std::chrono::nanoseconds kFrame{1'000'000'000 / 30};
  Clock::time_point next_frame = Clock::now();
  double before_ms = 0, step_ms = 0, after_ms = 0;  // of the last frame
  double steady_ms(int frames) {
    std::vector<double> ms;
    for (int i = 0; i < frames; ++i) ms.push_back(frame_ms());
    std::nth_element(ms.begin(), ms.begin() + frames / 2, ms.end());
    return ms[size_t(frames / 2)];
  }
};

// Scenes settle for this long before their steady frames are measured (intros run in them).
constexpr int kSettleFrames = 45;
constexpr int kSteadyFrames = 15;

struct Change {
  std::vector<double> frames;  // from the first after the new scene's creation to the one after
                               // the fade
  double steady_old = 0, steady_new = 0;
  double create = 0, step = 0;  // the new scene's creation (before the first frame), its step
  double after = 0;             // the most time the work after a frame took
};

// Runs `from`, then changes to `to` through the fade, timing every frame of the change and
// the steady frames on either side.
Change measure_change(framework::SceneFactory from, framework::SceneFactory to) {
  Game game;
  auto& director = game.engine->director();
  director.run_first(from());
  for (int i = 0; i < kSettleFrames; ++i) game.frame_ms();
  Change c;
  c.steady_old = game.steady_ms(kSteadyFrames);
  c.frames.push_back(game.frame_ms([&] { director.replace(to()); }));
  c.create = game.before_ms;
  c.step = game.step_ms;
  c.after = game.after_ms;
  auto next = [&] {
    c.frames.push_back(game.frame_ms());
    c.after = std::max(c.after, game.after_ms);
  };
  while (director.in_transition()) next();
  next();
  for (int i = 0; i < kSettleFrames; ++i) game.frame_ms();
  c.steady_new = game.steady_ms(kSteadyFrames);
  return c;
}

// Argument 0: the main menu into the selection; n: the selection into job n. Each frame of
// the change counts at its fastest over the runs (the same frames every run, so what stays
// is its own cost, not the machine's noise); reports the worst of them against the heavier
// of the two steady frames.
void SceneChangeWorstFrame(benchmark::State& state) {
  int n = int(state.range(0));
  framework::SceneFactory to =
      n == 0 ? &GamePlaySceneSelection::createScene : framework::job_factory(n);
  framework::SceneFactory from =
      n == 0 ? &MainMenu::createScene : &GamePlaySceneSelection::createScene;
  if (!to) {
    state.SkipWithError("job not built");
    return;
  }
  Change best;
  for (auto _ : state) {
    Change c = measure_change(from, to);
    if (best.frames.empty()) {
      best = c;
      continue;
    }
    for (size_t i = 0; i < best.frames.size() && i < c.frames.size(); ++i)
      best.frames[i] = std::min(best.frames[i], c.frames[i]);
    best.steady_old = std::min(best.steady_old, c.steady_old);
    best.steady_new = std::min(best.steady_new, c.steady_new);
    best.create = std::min(best.create, c.create);
    best.step = std::min(best.step, c.step);
    best.after = std::min(best.after, c.after);
  }
  double worst = *std::max_element(best.frames.begin(), best.frames.end());
  state.counters["worst_ms"] = worst;
  state.counters["worst_at"] =
      double(std::max_element(best.frames.begin(), best.frames.end()) - best.frames.begin());
  state.counters["first_create_ms"] = best.create;
  state.counters["first_step_ms"] = best.step;
  state.counters["most_after_ms"] = best.after;
  state.counters["steady_old_ms"] = best.steady_old;
  state.counters["steady_new_ms"] = best.steady_new;
  double steady = std::max(best.steady_old, best.steady_new);
  state.counters["worst_per_steady"] = worst / steady;
  state.counters["first_draw_ms"] = best.frames[0] - best.step;
  state.counters["worst_later_per_steady"] =
      *std::max_element(best.frames.begin() + 1, best.frames.end()) / steady;
}
BENCHMARK(SceneChangeWorstFrame)->DenseRange(0, 6)->Iterations(3)->Unit(benchmark::kMillisecond);

// A job running steadily, then the repairing job's photo: the cache emptied and the screen
// captured to a file as the window writes it. Reports the photo's frame and the worst of the
// three after it, while the file is written (each its fastest), against a steady frame.
void PhotoFrame(benchmark::State& state) {
  Game game;
  auto writer = eng::install_frame_writer(*game.engine, eng::FrameWrites::queued);  // as the window
  auto& director = game.engine->director();
  director.run_first(framework::job_factory(1)());
  for (int i = 0; i < kSettleFrames; ++i) game.frame_ms();
  double photo = 1e9, after = 1e9, steady = game.steady_ms(kSteadyFrames);
  for (auto _ : state) {
    photo = std::min(photo, game.frame_ms([&] {
      game.engine->textures().remove_all();
      game.engine->capture_next_frame("GalleryImageName.png", nullptr);
    }));
    state.PauseTiming();
    double worst_after = 0;
    for (int i = 0; i < 3; ++i) worst_after = std::max(worst_after, game.frame_ms());
    after = std::min(after, worst_after);
    state.ResumeTiming();
  }
  writer->finish_writes();
  if (!std::filesystem::exists(game.data / "GalleryImageName.png"))
    state.SkipWithError("the photo was not written");
  state.counters["photo_ms"] = photo;
  state.counters["steady_ms"] = steady;
  state.counters["photo_per_steady"] = photo / steady;
  state.counters["after_per_steady"] = after / steady;
}
BENCHMARK(PhotoFrame)->Iterations(10)->Unit(benchmark::kMillisecond);

// The cleaning job's frame saved as PNG (0: SDL_image at libpng's default settings, 1: ours),
// against drawing it.
void PngOfJobFrame(benchmark::State& state) {
  Game game;
  game.engine->director().run_first(framework::job_factory(1)());
  for (int i = 0; i < kSettleFrames; ++i) game.frame_ms();
  double draw = game.steady_ms(kSteadyFrames);
  auto file = game.data / "frame.png";
  std::string error;
  for (auto _ : state) {
    if (state.range(0) == 0) {
      IMG_SavePNG(game.frame->surface(), file.c_str());
    } else {
      eng::write_png_file(file, game.frame->pixels(), error);
    }
  }
  state.counters["draw_ms"] = draw;
  state.counters["bytes"] = double(std::filesystem::file_size(file));
}
BENCHMARK(PngOfJobFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
