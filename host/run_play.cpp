/*
 * Chooses what plays a run and decides when it stops. The limit is fixed at construction, and an
 * infinite one never ends the run by time. A host asks over() and before_step() ahead of each
 * step, then status() once at the end.
 */
#include "host/run_play.h"

#include <cmath>

#include "engine/timing.h"
#include "host/run.h"

namespace host {

RunPlay::RunPlay(const Options& o, Session& session, const Script& script, bool fixed_clock)
    : session_(session), script_file_(o.script) {
  bool played = !o.script.empty() || o.autoplay;
  limit_ = o.seconds ? *o.seconds : (fixed_clock && !played ? 10.0 : INFINITY);
  if (!o.script.empty()) {
    runner_ = std::make_unique<ScriptRunner>(session, script);
    runner_->autoplay = job_autoplay(session);
  } else if (o.autoplay) {
    player_ = std::make_unique<Autoplay>(session, true);
  }
}

bool RunPlay::over() const {
  auto& engine = session_.engine;
  return engine.director().time() >= limit_ - eng::kTimeTolerance || engine.quit_requested();
}

bool RunPlay::before_step() {
  if (runner_) return runner_->before_frame();
  if (player_) return player_->before_frame();
  return true;
}

int RunPlay::status() {
  if (runner_ && runner_->error()) {
    report_script_error(script_file_, *runner_->error());
    // Goes only after its error is printed; a second call finds no runner and returns 0.
    runner_.reset();
    return 2;
  }
  return player_ && player_->failed() ? 1 : 0;
}

}  // namespace host
