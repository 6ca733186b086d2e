#pragma once
// The ways from one scene to another that cross the layers: the job selection, the jobs of
// the sequence by number (1 cleaning, 2 shopping, 3 repairing, 4 bag loading, 5 train
// interior, 6 track finding) and the popup over a finished job. Jobs and menus go through
// them and never include one another; the composition root (app/composition_root.h) fills
// them in before the first scene.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/scene.h"

class JobScene;

namespace framework {

class JobPlayer;

using SceneFactory = std::unique_ptr<eng::Scene> (*)();
using PlayerFactory = std::unique_ptr<JobPlayer> (*)();
constexpr int kJobCount = 6;

// A job of the sequence: how its scene is made, the label of that scene, and its built-in
// player (the host's autoplay).
struct JobEntry {
  SceneFactory scene = nullptr;
  const char* label = nullptr;
  PlayerFactory player = nullptr;
};

// Job class T's line of the sequence, keyed by its own label.
template <class T>
constexpr JobEntry job_entry() {
  return {&T::createScene, T::kLabel, &T::createPlayer};
}

// Which of the popup's buttons lead on from a finished job.
enum class PopupButtons {
  All,      // home, replay and next
  JobsOwn,  // none: the job's home and next, drawn above the popup's darkening
  NoNext,   // home and replay, with the popup's second text (the last job)
};

struct Navigation {
  SceneFactory selection = nullptr;
  std::array<JobEntry, kJobCount> jobs{};  // job n at n - 1; a null scene: not built
  // Lays the popup over the finished job, its reward animation started, and hands it back
  // (null when it cannot be made).
  eng::Node* (*popup)(JobScene& job, PopupButtons buttons) = nullptr;
};

void set_navigation(const Navigation& navigation);

// The createScene of the selection (null before the composition root ran).
SceneFactory selection_scene();
// The createScene of job n, or null when n is not a job number or that job is not built.
// Callers leaving their scene take the factory first and make the scene only after they
// have removed their listeners, since the new scene registers its own.
SceneFactory job_factory(int n);
// Makes job n open through `factory` from now on (a stand-in job in a test) and returns the
// factory it replaces; numbers outside 1..6 change nothing and return null.
SceneFactory replace_job(int n, SceneFactory factory);
// The createScene of the job after job n, asked for when needed.
std::function<SceneFactory()> next_job_after(int n);
// The player of the job whose scene has this label, or null.
PlayerFactory player_for(const std::string& label);

// The popup over finished `job`; with JobsOwn the job's home and next are raised above it.
void open_popup(JobScene& job, PopupButtons buttons);
// True once the popup lies over the job's layer.
bool shows_popup(const eng::Node& layer);

}  // namespace framework
