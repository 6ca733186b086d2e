#pragma once
// What both hosts share: finding the folders, making the engine, launching the game.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "engine/engine.h"
#include "host/options.h"
#include "host/script.h"
#include "host/script_runner.h"
#include "host/session.h"

namespace host {

std::optional<std::filesystem::path> find_assets(const Options& o);
std::filesystem::path data_folder(const Options& o);
// Starts the game (the launch of the application) in the session's engine.
void launch_game(Session& session);

// The built-in player for a script's `autoplay` line: plays the running job, then ends.
std::function<ScriptRunner::Player()> job_autoplay(Session& session);

// The headless host: the fixed clock as fast as it can. Returns the exit status.
int run_headless(const Options& o, Session& session, const std::vector<Command>& script);

}  // namespace host
