#pragma once
// What both hosts share: finding the folders, making the engine, launching the game.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/engine.h"
#include "host/options.h"
#include "host/script.h"
#include "host/script_runner.h"
#include "host/session.h"

namespace host {

std::optional<std::filesystem::path> find_assets(const Options& o);
// The writable folder: --data, a new scratch folder for a headless run, the user's data
// folder for the window. Nothing, and `error`, when the scratch folder cannot be made.
std::optional<std::filesystem::path> data_folder(const Options& o, std::string& error);
// Starts the game (the launch of the application) in the session's engine.
void launch_game(Session& session);

// The built-in player for a script's `autoplay` line: plays the running job, then ends.
std::function<ScriptRunner::Player()> job_autoplay(Session& session);

// The headless host: the fixed clock as fast as it can. Returns the exit status.
int run_headless(const Options& o, Session& session, const Script& script);

}  // namespace host
