/*
 * Connects a job to the scenes that follow it. The job number n picks both the next factory and
 * the popup, and both popup functions give null when the popup cannot be created.
 */
#include "jobs/job_links.h"

#include "engine/sprite.h"
#include "scenes/job_sequence.h"
#include "scenes/level_up.h"
#include "scenes/selection.h"

namespace jobs {
namespace {

constexpr int kPopupZ = 10;

}  // namespace

SceneFactory selection_scene() {
  return &GamePlaySceneSelection::createScene;
}

std::function<SceneFactory()> next_job_after(int n) {
  return [n] { return scenes::job_factory(n + 1); };
}

LevelUp* open_level_up(JobScene* job, int n) {
  auto popup = LevelUp::createLevelUp(nullptr, job, n);
  if (!popup) return nullptr;
  // The job takes ownership here; raw is only a borrowed pointer to its child.
  LevelUp* raw = job->add(std::move(popup), kPopupZ);
  raw->showLevel();
  return raw;
}

LevelUp* open_level_up_without_buttons(JobScene* job, int n) {
  LevelUp* popup = open_level_up(job, n);
  if (!popup) return nullptr;
  popup->returnnext();
  job->homeButton->set_z_order(kPopupZ + 1);
  job->nextButton->set_z_order(kPopupZ + 1);
  return popup;
}

}  // namespace jobs
