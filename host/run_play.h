#pragma once
// What plays a run besides a person, and when the run is over: the same for the headless
// host, the window and the page. A host steps the game while neither over() nor the end of
// before_step() says stop, then ends with status().
#include <memory>

#include "host/autoplay.h"
#include "host/options.h"
#include "host/script.h"
#include "host/script_runner.h"
#include "host/session.h"

namespace host {

class RunPlay {
 public:
  // The script of `o` if it has one, else the built-in player through the whole game with
  // --autoplay, else nothing. A run on the fixed clock with neither (and no --seconds) lasts
  // 10 s of game time; any other lasts until it ends by itself.
  RunPlay(const Options& o, Session& session, const Script& script, bool fixed_clock);

  // The end-of-run check: the run's time is up, or the game asked to quit.
  bool over() const;
  // Plays the script or the player before a step; false once it is done (true without one).
  bool before_step();
  // The exit status: 2 for a script that failed (its error reported here, once), 1 for a
  // player that gave up, else 0.
  int status();

 private:
  Session& session_;
  std::string script_file_;
  double limit_;
  std::unique_ptr<ScriptRunner> runner_;
  std::unique_ptr<Autoplay> player_;
};

}  // namespace host
