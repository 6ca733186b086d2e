#pragma once
// Writes the input a session's game receives as a script that replays it: touches, the back
// key, the lifecycle and the Java side's answers, with the steps between them as waits.
// Every touch event takes a step of its own in a script, and each one the game saw is kept.
#include <cstdio>
#include <mutex>
#include <string>

#include "host/session.h"

namespace host {

class Recorder {
 public:
  // Starts recording into `file`; ok() says whether it could be written. Wraps the session's
  // lifecycle hooks and Java handler as they are now, until it is destroyed.
  Recorder(Session& session, const std::string& file);
  ~Recorder();
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;
  bool ok() const { return out_ != nullptr; }
  // Ends the recording (its last wait, the file closed): why a part of it could not be
  // written, or "" when all of it was. Nothing is recorded after it.
  std::string finish();

 private:
  // One line of the script, after a wait for the steps since the last line; `takes_a_step`
  // for the commands that pass a step in the script.
  void write(const std::string& line, bool takes_a_step);
  void note_failure(int error);  // keeps the first

  Session& session_;
  FILE* out_ = nullptr;
  std::mutex mutex_;    // the Java side's answers come from another thread
  int64_t written_to_;  // the step the script has reached: the recording starts now
  int failed_errno_ = 0;
  std::function<void()> to_background_, to_foreground_;
  std::function<void(const std::string&)> java_;
};

}  // namespace host
