#pragma once
// One run of the game under a host: the engine, the hooks between steps, and what scripts
// and the built-in player need to reach (Java messages, the lifecycle, screenshots).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/canvas.h"
#include "engine/engine.h"

struct SDL_Renderer;

namespace host {

// A shot's name stays inside the shots folder and is printable: no folder part, not "." or
// "..", no control character.
bool shot_name_ok(const std::string& name);

struct Session {
  Session(eng::Engine& e, std::filesystem::path shots_dir);
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  eng::Engine& engine;
  std::filesystem::path shots;  // empty when no screenshots are to be written
  // The native handler of messages from the Java side: the bridge's entry.
  std::function<void(const std::string&)> java;
  // Run before every step, in order (the Java stand-in answers from here).
  std::vector<std::function<void()>> before_step;
  std::function<void()> to_background;
  std::function<void()> to_foreground;
  // Drawn in the window over each frame of the scene (the Java stand-in's banner and cards),
  // with the output size in pixels. The headless host draws no overlay.
  std::function<void(SDL_Renderer*, eng::Canvas&, eng::Size output)> window_overlay;
  // Saves screenshots when set (the file may be finished later, off this thread); otherwise
  // the engine's frame writer does.
  std::function<bool(const std::filesystem::path&)> shot_writer;

  void frame() {
    std::lock_guard lock(stepping_);
    for (auto& hook : before_step) hook();
    engine.director().step();
    ++steps_;
  }
  // Steps run so far (the director's frames stop counting while it is paused).
  int64_t steps() const { return steps_; }
  // Runs `fn` on the calling thread while no step runs: another thread's input lands between
  // two steps, where a recording can place it exactly.
  void between_steps(const std::function<void()>& fn) {
    std::lock_guard lock(stepping_);
    fn();
  }
  // Saves the current frame as NAME.png in the shots folder; without a folder, nothing. A
  // NAME that would leave the folder (see shot_name_ok) is refused with an error line.
  bool save_shot(const std::string& name);
  // A node by the script's path rules, or null.
  eng::Node* find_path(const std::vector<std::string>& names) const;

 private:
  std::mutex stepping_;
  int64_t steps_ = 0;
};

}  // namespace host
