#pragma once
// Plays a script against a session one frame at a time, so the same runner serves the
// headless host (as fast as it can) and the window (on the wall clock).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/script.h"
#include "host/session.h"

namespace host {

class ScriptRunner {
 public:
  ScriptRunner(Session& session, Script script);
  // Runs the commands due now. True when a frame must pass before the next one; false when
  // the script is over or has failed (see error()).
  bool before_frame();
  const std::optional<ScriptError>& error() const { return error_; }
  // The built-in player for `autoplay`: called before each frame until it is over.
  enum class Player { playing, done, gave_up };
  std::function<Player()> autoplay;

 private:
  bool start(const Command& c);  // true when the command needs frames
  // The command's phases or its wait, by its verb; a failure sets the error.
  void play(const Command& c);
  void once(std::function<void()> fn);
  // Straight from wherever the finger is when the moves begin, one a frame.
  void moves_to(eng::Vec2 to, int64_t n);
  void wait_for_scene(const std::string& cls, int64_t frames);
  void touch(const Command& c);  // down, tap, move, up
  void slide(const Command& c);  // moveto, drag
  void scrub(const Command& c);
  void java(const std::string& text);
  void probe(const PointSpec& at);
  void probe_key(const std::string& key, const std::string& type);
  void play_autoplay();
  bool resolve(const PointSpec& p, eng::Vec2& out);
  void fail(const std::string& message);

  Session& s_;
  Script script_;
  Script::Cursor next_;
  // The command in progress as phases of frames: before each frame k = 1..frames of a phase
  // its `each` runs (a wait's does nothing), so a long command costs no memory for its length.
  struct Phase {
    int64_t frames;
    std::function<void(int64_t k)> each;
  };
  std::vector<Phase> phases_;
  size_t phase_ = 0;
  int64_t frame_in_phase_ = 0;
  std::function<bool()> waiting_;  // until / autoplay: true while it must go on
  std::optional<ScriptError> error_;
  int current_line_ = 0;
};

// A script that failed while running: one line naming the script and its line, which goes
// into the trace as well, so the trace shows when and why the run stopped.
void report_script_error(const std::string& script, const ScriptError& error);

}  // namespace host
