#pragma once
// The built-in player: plays the game with the touches a child could make (taps, drags,
// rubbing), one touch event a frame, taking a screenshot at every stage.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "host/session.h"

namespace host {

// A queue of touch events, one a frame, that a player fills and the autoplay plays out.
class Gestures {
 public:
  void tap(eng::Vec2 p);
  // Down at `from`, a straight move to `to` over `frames` moves, up at `to`.
  void drag(eng::Vec2 from, eng::Vec2 to, int frames = 15);
  void down(eng::Vec2 p);
  void move_to(eng::Vec2 from, eng::Vec2 to, int frames);
  // `moves` moves alternating 2 points either side of p, as a finger rubs.
  void scrub(eng::Vec2 p, int moves);
  void up(eng::Vec2 p);
  void pause(int frames);
  bool empty() const { return events_.empty(); }
  // Plays the next event; false when there was none.
  bool play_one(eng::Engine& engine);

 private:
  std::deque<std::function<void(eng::Engine&)>> events_;
};

// Where a child's finger goes for a node: the centre of its box in design space.
eng::Vec2 centre(eng::Node* n);
// True once the level-up popup lies over the job's layer.
bool shows_level_up(eng::Node& job);

// Plays one job, from its first offer to its popup.
class JobPlayer {
 public:
  virtual ~JobPlayer() = default;
  // Called before every frame while the gesture queue is empty; adds what to do next.
  // `shot` saves a screenshot of the current stage under the given name.
  virtual void next(eng::Node& job, Gestures& g,
                    const std::function<void(const std::string&)>& shot) = 0;
  // True once the job has reached its end (its popup).
  virtual bool finished(eng::Node& job) const = 0;
};

using JobPlayerFactory = std::unique_ptr<JobPlayer> (*)();
// Job scene class name -> its player (host/job_players.cpp: one line a job).
const std::map<std::string, JobPlayerFactory>& job_players();

class Autoplay {
 public:
  // `whole_game`: from wherever the game is through every job that has a player, in the job
  // sequence; otherwise only the job that is running.
  Autoplay(Session& session, bool whole_game);
  ~Autoplay();
  // Plays before a frame; false once done.
  bool before_frame();
  // True when it stopped because the game made no progress (it has said why).
  bool failed() const { return failed_; }

 private:
  // Ends the play: every later call says so at once.
  bool finish() {
    done_ = true;
    return false;
  }
  // Ends the play as a failure, saying why.
  bool give_up(const std::string& why);
  // Leaves a finished job for the next one in the sequence, as a child would: through the
  // popup's next button or the job's own (answering a locked one's video), or through the
  // selection when the next job is not built.
  bool go_on(eng::Node& job);
  void shot(const std::string& name);
  void write_index();
  eng::Node* running_layer() const;

  Session& s_;
  bool whole_game_;
  Gestures gestures_;
  std::unique_ptr<JobPlayer> player_;
  std::string playing_;      // the class of the job being played
  int playing_job_ = 0;      // and its number
  std::string scene_label_;  // the running scene's class; frames are counted from its start
  std::vector<std::string> shots_;
  std::set<std::string> stages_;  // the stages photographed in the running scene
  int idle_frames_ = 0;
  // Frames since the scene changed or a new stage of it was photographed.
  int stalled_frames_ = 0;
  int popup_frames_ = 0;
  int leave_taps_ = 0;
  int next_job_ = 1;
  bool ended_ = false;  // the running job is finished and photographed
  bool done_ = false;
  bool failed_ = false;
};

}  // namespace host
