// station: plays the game in a window, or headless on a fixed clock for tests and demos.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/mixer_audio.h"
#include "engine/read_ahead.h"
#include "engine/trace.h"
#include "host/folder_lock.h"
#include "host/frame_writers.h"
#include "host/java_standin.h"
#include "host/memory.h"
#include "host/mix_file.h"
#include "host/recorder.h"
#include "host/run.h"
#include "host/standin_overlay.h"
#include "host/trace_writer.h"
#include "host/window_host.h"

int main(int argc, char** argv) {
  host::keep_freed_memory();
  std::string error;
  auto options = host::parse_options(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "station: %s\n%s", error.c_str(), host::kUsage);
    return 2;
  }
  if (options->help) {
    std::fputs(host::kUsage, stdout);
    return 0;
  }
  if (options->version) {
    std::printf("station %s\n", host::kVersion);
    return 0;
  }
  if (auto clash = host::clashing_files(*options); !clash.empty()) {
    std::fprintf(stderr, "station: %s\n", clash.c_str());
    return 2;
  }
  host::Script script;
  if (!options->script.empty()) {
    auto loaded = host::load_script(options->script, error);
    if (!loaded) {
      std::fprintf(stderr, "station: %s\n", host::shown(error).c_str());
      return 2;
    }
    script = std::move(*loaded);
  }
  auto assets = host::find_assets(*options);
  if (!assets) {
    std::fprintf(stderr, "station: no asset tree found (build it, or pass --assets DIR)\n");
    return 1;
  }
  std::unique_ptr<host::Window> window;
  if (!options->headless) {
    std::string why;
    window = host::Window::open(why);
    if (!window) {
      std::fprintf(stderr, "station: no display (%s); running headless\n", why.c_str());
      options->headless = true;
    }
  }
  if (window) host::warm_heap(64 << 20);
  eng::Engine::Options eo;
  eo.assets = *assets;
  auto writable = host::data_folder(*options, error);
  if (!writable) {
    std::fprintf(stderr, "station: %s\n", error.c_str());
    return 1;
  }
  eo.writable = *writable;
  // A headless run without --data plays in a new folder of its own, removed when it ends
  // (after the engine, which writes its keys there last); so does a copy that finds its data
  // folder held by another.
  struct ScratchFolder {
    std::filesystem::path path;
    ~ScratchFolder() {
      std::error_code ec;
      if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
  } scratch;
  std::optional<host::FolderLock> lock;
  std::string keys_unsaved;  // why this run's keys cannot reach the data folder at all
  if (options->headless && options->data.empty()) {
    scratch.path = eo.writable;
  } else if (!std::filesystem::is_directory(eo.writable)) {
    keys_unsaved = "the folder cannot be made";
  } else if (lock.emplace(eo.writable); lock->taken()) {
    auto copy = host::copy_of_data_folder(eo.writable, error);
    if (!copy) {
      std::fprintf(stderr, "station: %s\n", error.c_str());
      return 1;
    }
    std::fprintf(stderr,
                 "station: the data folder %s is in use by another copy of the game; this one "
                 "plays from a copy of its keys and saves nothing there\n",
                 eo.writable.c_str());
    keys_unsaved = "another copy of the game holds the folder";
    scratch.path = *copy;
    eo.writable = *copy;
  } else {
    host::remove_stale_temporaries(eo.writable);
  }
  eo.seed = options->seed;
  if (window) {
    std::string why;
    eo.audio = eng::MixerAudio::open(why);
    if (!eo.audio) std::fprintf(stderr, "station: no sound (%s); playing silently\n", why.c_str());
    if (!options->mix.empty())
      std::fprintf(stderr, "station: --mix is written by headless runs only; the window plays\n");
  }
  eng::MixerAudio* mixing = nullptr;
  if (!window && !options->mix.empty()) {
    std::string why;
    auto mixer = eng::MixerAudio::open_offline(why);
    if (!mixer) {
      std::fprintf(stderr, "station: cannot mix %s: %s\n", options->mix.c_str(), why.c_str());
      return 2;
    }
    mixing = mixer.get();
    eo.audio = std::move(mixer);
  }
  // The window keeps F12's screenshots under the data folder unless told otherwise (the one
  // asked for, even while another copy holds it: each screenshot is a file of its own).
  std::filesystem::path shots = options->shots;
  if (shots.empty() && window) shots = *writable / "shots";
  // The trace is open before the engine, which reports a damaged key-value file as it
  // starts, and until after it, which writes the keys last.
  host::TraceWriter trace(options->trace, eng::trace_time);
  if (!options->trace.empty() && !trace.ok()) {
    std::fprintf(stderr, "station: cannot write trace %s\n", options->trace.c_str());
    return 2;
  }
  eng::Engine engine(std::move(eo));
  if (options->density) engine.textures().set_density(*options->density);
  // What draws every frame, or saves screenshots, wants each scene's images decoded while
  // the fade runs rather than in the frame that first shows them, and the tap that makes a
  // scene opening no file.
  if (window || !options->shots.empty()) {
    engine.textures().decode_ahead();
    eng::read_asset_files_ahead(engine);
  }
  host::Session session(engine, shots);
  auto frames = host::install_frame_writers(session, window != nullptr);
  // Made once the game has set its hooks, and kept until the stand-in's thread has stopped.
  std::optional<host::Recorder> recorder;
  std::optional<host::JavaStandin> java_side;
  host::install_java_side(session, options->java_side,
                          window ? host::JavaStandin::Clock::wall : host::JavaStandin::Clock::game,
                          java_side);
  std::optional<host::MixFile> mix;
  if (mixing) mix.emplace(session, *mixing, options->mix);
  host::launch_game(session);
  if (!options->record.empty() && !recorder.emplace(session, options->record).ok()) {
    std::fprintf(stderr, "station: cannot write recording %s\n", options->record.c_str());
    return 2;
  }
  int status = window ? window->run(*options, session, script)
                      : host::run_headless(*options, session, script);
  frames->finish_writes();  // every file whole before station ends
  engine.write_keys();      // judged below (the engine writes once more as it ends)
  // A run whose output was lost says which, and does not end as a success.
  std::vector<std::string> lost;
  if (!keys_unsaved.empty())
    lost.push_back("the keys are not saved in " + (*writable / "station-keys.json").string() +
                   " (" + keys_unsaved + ")");
  else if (engine.store().failing() || engine.store().frozen())
    lost.push_back("the keys are not saved in " + engine.store().file().string() +
                   " (the reason is above)");
  if (auto why = recorder ? recorder->finish() : ""; !why.empty())
    lost.push_back("the recording " + options->record + " is incomplete (" + why + ")");
  if (int n = frames->files_lost())
    lost.push_back(std::to_string(n) + " picture file" + (n == 1 ? " was" : "s were") +
                   " not written (shots or the photo; each is named above)");
  if (int n = java_side ? java_side->copies_lost() : 0)
    lost.push_back(std::to_string(n) + " gallery cop" + (n == 1 ? "y was" : "ies were") +
                   " not written (named above)");
  if (auto why = mix ? mix->finish() : ""; !why.empty())
    lost.push_back("the mix " + options->mix + " is not written (" + why + ")");
  if (auto why = trace.failure(); !why.empty())
    lost.push_back("the trace " + options->trace + " is incomplete (" + why + ")");
  for (auto& line : lost) std::fprintf(stderr, "station: %s\n", line.c_str());
  return status == 0 && !lost.empty() ? 1 : status;
}
