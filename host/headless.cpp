/*
 * Steps a session without a window until its play is over, and makes the function a script polls
 * to run the built-in player.
 */
#include "host/autoplay.h"
#include "host/run.h"
#include "host/run_play.h"
#include "host/script_runner.h"

namespace host {

std::function<ScriptRunner::Player()> job_autoplay(Session& session) {
  auto player = std::make_shared<std::unique_ptr<Autoplay>>();
  return [&session, player] {
    // Made on the first poll and dropped at the end, so a later poll starts a new player.
    if (!*player) *player = std::make_unique<Autoplay>(session, false);
    if ((*player)->before_frame()) return ScriptRunner::Player::playing;
    bool failed = (*player)->failed();
    player->reset();
    return failed ? ScriptRunner::Player::gave_up : ScriptRunner::Player::done;
  };
}

int run_headless(const Options& o, Session& session, const Script& script) {
  RunPlay play(o, session, script, true);
  while (!play.over() && play.before_step()) session.frame();
  return play.status();
}

}  // namespace host
