// The built-in player's players, one line a job.
#include "host/autoplay.h"

namespace host {

// A new job needs its declaration here and its row in the table below.
std::unique_ptr<JobPlayer> cleaning_player();
std::unique_ptr<JobPlayer> shopping_player();
std::unique_ptr<JobPlayer> bagloading_player();
std::unique_ptr<JobPlayer> traininner_player();
std::unique_ptr<JobPlayer> trackfinding_player();
std::unique_ptr<JobPlayer> repairing_player();

// The table is built on the first call and lives until the program ends, so the reference may be
// kept. Keys must match the scene name exactly, and a name without a row has no player.
const std::map<std::string, JobPlayerFactory>& job_players() {
  static const std::map<std::string, JobPlayerFactory> players = {
      {"GamePlaySceneCleaning", &cleaning_player},
      {"GamePlaySceneShopping", &shopping_player},
      {"GamePlaySceneBagloading", &bagloading_player},
      {"GamePlaySceneTrainInner", &traininner_player},
      {"GamePlaySceneTrackFinding", &trackfinding_player},
      {"GamePlaySceneRepairing", &repairing_player},
  };
  return players;
}

}  // namespace host
