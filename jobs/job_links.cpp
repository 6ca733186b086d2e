#include "jobs/job_links.h"

#include "scenes/job_sequence.h"
#include "scenes/level_up.h"
#include "scenes/selection.h"

namespace jobs {

SceneFactory selection_scene() {
  return &GamePlaySceneSelection::createScene;
}

std::function<SceneFactory()> next_job_after(int n) {
  return [n] { return scenes::job_factory(n + 1); };
}

LevelUp* open_level_up(JobScene* job, int n) {
  auto popup = LevelUp::createLevelUp(nullptr, job, n);
  if (!popup) return nullptr;
  LevelUp* raw = job->add(std::move(popup), 10);
  raw->showLevel();
  return raw;
}

}  // namespace jobs
