#pragma once
// Where every job leads: the job selection, the job after it, and the level-up popup.
#include <functional>

#include "framework/job_scene.h"

class LevelUp;

namespace jobs {

// The createScene of the selection.
SceneFactory selection_scene();
// The createScene of the job after job n, asked for when needed (null until it is built).
std::function<SceneFactory()> next_job_after(int n);
// The popup for finished job n over `job`, at z 10, with its reward animation started.
LevelUp* open_level_up(JobScene* job, int n);
// The same popup without buttons of its own: the job's home and next are the way on, so they
// are drawn above the popup's darkening.
LevelUp* open_level_up_without_buttons(JobScene* job, int n);

}  // namespace jobs
