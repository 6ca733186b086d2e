#include <cmath>

#include "host/autoplay.h"
#include "host/run.h"
#include "host/script_runner.h"

namespace host {

std::function<ScriptRunner::Player()> job_autoplay(Session& session) {
  auto player = std::make_shared<std::unique_ptr<Autoplay>>();
  return [&session, player] {
    if (!*player) *player = std::make_unique<Autoplay>(session, false);
    if ((*player)->before_frame()) return ScriptRunner::Player::playing;
    bool failed = (*player)->failed();
    player->reset();
    return failed ? ScriptRunner::Player::gave_up : ScriptRunner::Player::done;
  };
}

int run_headless(const Options& o, Session& session, const Script& script) {
  auto& director = session.engine.director();
  // Without a script, the player or a time limit, a run lasts 10 s of game time.
  double limit = o.seconds ? *o.seconds : (o.script.empty() && !o.autoplay ? 10.0 : INFINITY);
  // The game asking to quit ends the run as a normal end.
  auto out_of_time = [&] {
    return director.time() >= limit - 1e-9 || session.engine.quit_requested();
  };
  if (!o.script.empty()) {
    ScriptRunner runner(session, script);
    runner.autoplay = job_autoplay(session);
    while (!out_of_time() && runner.before_frame()) session.frame();
    if (auto& e = runner.error()) {
      report_script_error(o.script, *e);
      return 2;
    }
    return 0;
  }
  if (o.autoplay) {
    Autoplay player(session, true);
    while (!out_of_time() && player.before_frame()) session.frame();
    return player.failed() ? 1 : 0;
  }
  while (!out_of_time()) session.frame();
  return 0;
}

}  // namespace host
