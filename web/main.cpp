// station in a browser: the page passes its options as the command line (the desktop's
// --script, --trace, --seed, --seconds, --autoplay, --java-side and --density, and --headless for
// the fixed clock as fast as it can; the folders are fixed: the assets the page preloaded in
// /assets, the keys in /data, kept in the browser's storage). The game starts once /data has
// been read back, and runs one browser frame at a time.
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <optional>

#include "bridge/java_link.h"
#include "engine/mixer_audio.h"
#include "engine/offscreen_frame.h"
#include "host/java_standin.h"
#include "host/lost_output.h"
#include "host/run.h"
#include "host/run_play.h"
#include "host/standin_overlay.h"
#include "host/trace_writer.h"
#include "web/browser_run.h"
#include "web/browser_storage.h"

namespace {

// Whether the page is still fetching the second part of the asset tree, and the page told
// that the game waits for it.
EM_JS(int, station_assets_on_their_way, (), { return Module.stationAssetsOnTheirWay ? 1 : 0; });
EM_JS(void, station_awaits_assets, (), {
  if (Module.stationAwaitsAssets) Module.stationAwaitsAssets();
});

constexpr const char* kAssets = "/assets";
constexpr const char* kData = "/data";

// Everything one run in the page holds, made once the stored keys are back.
class WebGame {
 public:
  WebGame(const host::Options& o, const host::Script& script) : options_(o) {
    eng::Engine::Options eo;
    eo.assets = kAssets;
    eo.writable = kData;
    eo.seed = o.seed;
    std::string why;
    eo.audio = eng::MixerAudio::open(why);
    if (!eo.audio) std::fprintf(stderr, "station: no sound (%s); playing silently\n", why.c_str());
    engine_ = std::make_unique<eng::Engine>(std::move(eo));
    // The page starts the game with the files of the splash and the menu and fetches the
    // rest meanwhile: until it has arrived, what needs it waits, and the page shows so.
    if (station_assets_on_their_way()) {
      engine_->files().expect_more();
      engine_->files().on_awaited = station_awaits_assets;
    }
    // The page downloaded one set of pictures, the one its canvas draws best, and names it.
    if (o.density) engine_->textures().set_density(*o.density);
    eng::install_frame_writer(*engine_);
    engine_->on_writable_written = web::save_browser_storage;
    trace_ = std::make_unique<host::TraceWriter>(
        o.trace, [e = engine_.get()] { return e->director().time(); });
    session_ = std::make_unique<host::Session>(*engine_, o.shots);
    session_->java = [](const std::string& text) { bridge::receive_from_java(text); };
    host::install_java_side(*session_, o.java_side, host::JavaStandin::Clock::game, java_side_);
    host::launch_game(*session_);
    run_ = web::BrowserRun::open(*session_, o.headless, why);
    if (!run_) {
      std::fprintf(stderr, "station: cannot draw into the page (%s)\n", why.c_str());
      return;
    }
    play_ = std::make_unique<host::RunPlay>(o, *session_, script, false);
  }

  // The rest of the asset tree is in /assets now.
  void assets_arrived() {
    engine_->files().arrived();
    if (run_) run_->assets_arrived();
  }

  // The page is hidden or held in portrait: the game waits in the background; or it is back.
  void lifecycle(bool to_background) {
    if (run_) run_->lifecycle(to_background);
  }

  // One browser frame; the exit status once the run is over.
  std::optional<int> frame() {
    if (!run_) return 1;
    if (run_->frame(*play_)) return std::nullopt;
    host::LostOutput lost;
    lost.add_keys(engine_->store());
    lost.add_trace(*trace_, options_.trace);
    return lost.report(play_->status());
  }

 private:
  host::Options options_;
  std::unique_ptr<eng::Engine> engine_;
  std::unique_ptr<host::TraceWriter> trace_;
  std::unique_ptr<host::Session> session_;
  std::optional<host::JavaStandin> java_side_;
  std::unique_ptr<web::BrowserRun> run_;
  std::unique_ptr<host::RunPlay> play_;
};

host::Options options;
host::Script script;
bool storage_ready = false;
bool page_waits = false;
std::unique_ptr<WebGame> game;

// The page learns the end of a run and its status.
EM_JS(void, station_run_over, (int status), {
  if (Module.stationRunOver) Module.stationRunOver(status);
});

void browser_frame() {
  if (!game) {
    if (!storage_ready) return;
    game = std::make_unique<WebGame>(options, script);
    if (page_waits) game->lifecycle(true);
  }
  // A run that is over stops stepping and keeps its last frame on the page; the keys were
  // written and saved with its last step.
  if (auto status = game->frame()) {
    emscripten_cancel_main_loop();
    station_run_over(*status);
  }
}

}  // namespace

// The page calls this once the second part of the asset tree is in /assets.
extern "C" EMSCRIPTEN_KEEPALIVE void station_assets_arrived() {
  if (game) game->assets_arrived();
}

// The page calls this when it is hidden or turned to portrait (1), and when it is back (0).
extern "C" EMSCRIPTEN_KEEPALIVE void station_page_waits(int waits) {
  page_waits = waits != 0;
  if (game) game->lifecycle(page_waits);
}

int main(int argc, char** argv) {
  std::string error;
  auto parsed = host::parse_options(argc, argv, error);
  if (!parsed) {
    std::fprintf(stderr, "station: %s\n%s", error.c_str(), host::kUsage);
    return 2;
  }
  options = *parsed;
  if (!options.script.empty()) {
    auto loaded = host::load_script(options.script, error);
    if (!loaded) {
      std::fprintf(stderr, "station: %s\n", host::shown(error).c_str());
      return 2;
    }
    script = std::move(*loaded);
  }
  web::mount_browser_storage(kData, &storage_ready);
  emscripten_set_main_loop(browser_frame, 0, false);
  return 0;
}
