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
#include "host/lost_output.h"
#include "host/memory.h"
#include "host/mix_file.h"
#include "host/recorder.h"
#include "host/run.h"
#include "host/standin_overlay.h"
#include "host/trace_writer.h"
#include "host/window_host.h"

namespace {

// The command line and the script it names: the status to end with at once, or nothing to
// play on.
std::optional<int> read_command_line(int argc, char** argv, host::Options& options,
                                     host::Script& script) {
  std::string error;
  auto parsed = host::parse_options(argc, argv, error);
  if (!parsed) {
    std::fprintf(stderr, "station: %s\n%s", error.c_str(), host::kUsage);
    return 2;
  }
  options = std::move(*parsed);
  if (options.help) {
    std::fputs(host::kUsage, stdout);
    return 0;
  }
  if (options.version) {
    std::printf("station %s\n", host::kVersion);
    return 0;
  }
  if (auto clash = host::clashing_files(options); !clash.empty()) {
    std::fprintf(stderr, "station: %s\n", clash.c_str());
    return 2;
  }
  if (options.script.empty()) return std::nullopt;
  auto loaded = host::load_script(options.script, error);
  if (!loaded) {
    std::fprintf(stderr, "station: %s\n", host::shown(error).c_str());
    return 2;
  }
  script = std::move(*loaded);
  return std::nullopt;
}

// The folder the run writes into, held for the run. A headless run without --data plays in a
// new folder of its own, removed when it ends (after the engine, which writes its keys there
// last); so does a copy that finds its data folder held by another.
struct DataFolder {
  std::filesystem::path asked;     // the data folder of the options
  std::filesystem::path writable;  // where the engine writes
  std::filesystem::path scratch;
  std::optional<host::FolderLock> lock;
  std::string keys_unsaved;  // why this run's keys cannot reach the data folder at all

  ~DataFolder() {
    std::error_code ec;
    if (!scratch.empty()) std::filesystem::remove_all(scratch, ec);
  }

  bool open(const host::Options& options, std::string& error) {
    auto folder = host::data_folder(options, error);
    if (!folder) return false;
    asked = writable = *folder;
    if (options.headless && options.data.empty()) {
      scratch = writable;
    } else if (!std::filesystem::is_directory(writable)) {
      keys_unsaved = "the folder cannot be made";
    } else if (lock.emplace(writable); lock->taken()) {
      return play_from_copy(error);
    } else {
      host::remove_stale_temporaries(writable);
    }
    return true;
  }

  bool play_from_copy(std::string& error) {
    auto copy = host::copy_of_data_folder(writable, error);
    if (!copy) return false;
    std::fprintf(stderr,
                 "station: the data folder %s is in use by another copy of the game; this one "
                 "plays from a copy of its keys and saves nothing there\n",
                 writable.c_str());
    keys_unsaved = "another copy of the game holds the folder";
    scratch = writable = *copy;
    return true;
  }
};

// The window's sound, or headless the offline mixer of --mix (`mixing`); false when --mix
// cannot be written.
bool open_audio(const host::Options& options, bool window, eng::Engine::Options& eo,
                eng::MixerAudio*& mixing) {
  std::string why;
  if (window) {
    eo.audio = eng::MixerAudio::open(why);
    if (!eo.audio) std::fprintf(stderr, "station: no sound (%s); playing silently\n", why.c_str());
    if (!options.mix.empty())
      std::fprintf(stderr, "station: --mix is written by headless runs only; the window plays\n");
    return true;
  }
  if (options.mix.empty()) return true;
  auto mixer = eng::MixerAudio::open_offline(why);
  if (!mixer) {
    std::fprintf(stderr, "station: cannot mix %s: %s\n", options.mix.c_str(), why.c_str());
    return false;
  }
  mixing = mixer.get();
  eo.audio = std::move(mixer);
  return true;
}

// The window, unless the run is headless or finds no display (then it runs headless).
std::unique_ptr<host::Window> open_window(host::Options& options) {
  if (options.headless) return nullptr;
  std::string why;
  auto window = host::Window::open(why);
  if (!window) {
    std::fprintf(stderr, "station: no display (%s); running headless\n", why.c_str());
    options.headless = true;
    return nullptr;
  }
  host::warm_heap(64 << 20);
  return window;
}

}  // namespace

int main(int argc, char** argv) {
  host::keep_freed_memory();
  host::Options options;
  host::Script script;
  if (auto status = read_command_line(argc, argv, options, script)) return *status;
  auto assets = host::find_assets(options);
  if (!assets) {
    std::fprintf(stderr, "station: no asset tree found (build it, or pass --assets DIR)\n");
    return 1;
  }
  auto window = open_window(options);
  eng::Engine::Options eo;
  eo.assets = *assets;
  std::string error;
  DataFolder data;
  if (!data.open(options, error)) {
    std::fprintf(stderr, "station: %s\n", error.c_str());
    return 1;
  }
  eo.writable = data.writable;
  eo.seed = options.seed;
  eng::MixerAudio* mixing = nullptr;
  if (!open_audio(options, window != nullptr, eo, mixing)) return 2;
  // The window keeps F12's screenshots under the data folder unless told otherwise (the one
  // asked for, even while another copy holds it: each screenshot is a file of its own).
  std::filesystem::path shots = options.shots;
  if (shots.empty() && window) shots = data.asked / "shots";
  // The trace is open before the engine, which reports a damaged key-value file as it
  // starts, and until after it, which writes the keys last.
  host::TraceWriter trace(options.trace, eng::trace_time);
  if (!options.trace.empty() && !trace.ok()) {
    std::fprintf(stderr, "station: cannot write trace %s\n", options.trace.c_str());
    return 2;
  }
  eng::Engine engine(std::move(eo));
  if (options.density) engine.textures().set_density(*options.density);
  // What draws every frame, or saves screenshots, wants each scene's images decoded while
  // the fade runs rather than in the frame that first shows them, and the tap that makes a
  // scene opening no file.
  if (window || !options.shots.empty()) {
    engine.textures().decode_ahead();
    eng::read_asset_files_ahead(engine);
  }
  host::Session session(engine, shots);
  auto frames = host::install_frame_writers(session, window != nullptr);
  // Made once the game has set its hooks, and kept until the stand-in's thread has stopped.
  std::optional<host::Recorder> recorder;
  std::optional<host::JavaStandin> java_side;
  host::install_java_side(session, options.java_side,
                          window ? host::JavaStandin::Clock::wall : host::JavaStandin::Clock::game,
                          java_side);
  std::optional<host::MixFile> mix;
  if (mixing) mix.emplace(session, *mixing, options.mix);
  host::launch_game(session);
  if (!options.record.empty() && !recorder.emplace(session, options.record).ok()) {
    std::fprintf(stderr, "station: cannot write recording %s\n", options.record.c_str());
    return 2;
  }
  int status =
      window ? window->run(options, session, script) : host::run_headless(options, session, script);
  frames->finish_writes();  // every file whole before station ends
  engine.write_keys();      // judged below (the engine writes once more as it ends)
  host::LostOutput lost;
  if (!data.keys_unsaved.empty())
    lost.add("the keys are not saved in " + (data.asked / "station-keys.json").string() + " (" +
             data.keys_unsaved + ")");
  else
    lost.add_keys(engine.store());
  if (auto why = recorder ? recorder->finish() : ""; !why.empty())
    lost.add("the recording " + options.record + " is incomplete (" + why + ")");
  if (int n = frames->files_lost())
    lost.add(std::to_string(n) + " picture file" + (n == 1 ? " was" : "s were") +
             " not written (shots or the photo; each is named above)");
  if (int n = java_side ? java_side->copies_lost() : 0)
    lost.add(std::to_string(n) + " gallery cop" + (n == 1 ? "y was" : "ies were") +
             " not written (named above)");
  if (auto why = mix ? mix->finish() : ""; !why.empty())
    lost.add("the mix " + options.mix + " is not written (" + why + ")");
  lost.add_trace(trace, options.trace);
  return lost.report(status);
}
