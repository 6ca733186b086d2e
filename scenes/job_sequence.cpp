#include "scenes/job_sequence.h"

#include <array>

#include "jobs/bagloading/bagloading_scene.h"
#include "jobs/cleaning/cleaning_scene.h"
#include "jobs/repairing/repairing_scene.h"
#include "jobs/shopping/shopping_scene.h"
#include "jobs/trackfinding/trackfinding_scene.h"
#include "jobs/traininner/traininner_scene.h"

namespace scenes {
namespace {

// One line per job, in the order of the sequence: a job enters the game when its
// createScene takes its place here (null: not built yet).
std::array<SceneFactory, 6> jobs = {
    &GamePlaySceneCleaning::createScene,      // 1
    &GamePlaySceneShopping::createScene,      // 2
    &GamePlaySceneRepairing::createScene,     // 3
    &GamePlaySceneBagloading::createScene,    // 4
    &GamePlaySceneTrainInner::createScene,    // 5
    &GamePlaySceneTrackFinding::createScene,  // 6
};

SceneFactory* slot(int n) {
  return n >= 1 && n <= int(jobs.size()) ? &jobs[size_t(n - 1)] : nullptr;
}

}  // namespace

SceneFactory job_factory(int n) {
  SceneFactory* f = slot(n);
  return f ? *f : nullptr;
}

SceneFactory replace_job(int n, SceneFactory factory) {
  SceneFactory* f = slot(n);
  if (!f) return nullptr;
  SceneFactory old = *f;
  *f = factory;
  return old;
}

}  // namespace scenes
