#pragma once
// The six jobs in their fixed order, the one place that knows which scene each number
// opens: 1 cleaning, 2 shopping, 3 repairing, 4 bag loading, 5 train interior, 6 track
// finding. The selection's boards and the level-up popup both go through it.
#include <memory>

#include "engine/scene.h"

namespace scenes {

using SceneFactory = std::unique_ptr<eng::Scene> (*)();

// The createScene of job n, or null when n is not a job number or that job is not built.
// Callers leaving their scene take the factory first and make the scene only after they
// have removed their listeners, since the new scene registers its own.
SceneFactory job_factory(int n);

// Makes job n open through `factory` from now on (a stand-in job in a test) and returns the
// factory it replaces; numbers outside 1..6 change nothing and return null.
SceneFactory replace_job(int n, SceneFactory factory);

}  // namespace scenes
