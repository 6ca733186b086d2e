/*
 * Hands the framework one table of functions that make the selection, the job scenes and the
 * popup, so a caller can ask for a job by number, as with framework::job_factory(n), without
 * including its header.
 */
#include "app/composition_root.h"

#include "framework/navigation.h"
#include "jobs/bagloading/bagloading_scene.h"
#include "jobs/cleaning/cleaning_scene.h"
#include "jobs/repairing/repairing_scene.h"
#include "jobs/shopping/shopping_scene.h"
#include "jobs/trackfinding/trackfinding_scene.h"
#include "jobs/traininner/traininner_scene.h"
#include "scenes/level_up.h"
#include "scenes/selection.h"

namespace app {

void compose() {
  // A job's number is its position in .jobs, counted from 1: the third line makes repairing job 3,
  // so swapping lines changes the sequence.
  framework::set_navigation({
      .selection = &GamePlaySceneSelection::createScene,
      // One line per job, in the order of the sequence (an empty line: not built yet).
      .jobs = {{
          framework::job_entry<GamePlaySceneCleaning>(),      // 1
          framework::job_entry<GamePlaySceneShopping>(),      // 2
          framework::job_entry<GamePlaySceneRepairing>(),     // 3
          framework::job_entry<GamePlaySceneBagloading>(),    // 4
          framework::job_entry<GamePlaySceneTrainInner>(),    // 5
          framework::job_entry<GamePlaySceneTrackFinding>(),  // 6
      }},
      .popup = [](JobScene& job, framework::PopupButtons buttons) -> eng::Node* {
        return LevelUp::openOver(job, buttons);
      },
  });
}

}  // namespace app
