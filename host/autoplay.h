#pragma once
// The built-in player: plays the game through each job's own player (framework/job_player.h)
// with the touches a child could make, one touch event a frame, taking a screenshot at every
// stage, and goes from job to job as a child would.
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "framework/job_player.h"
#include "host/session.h"

namespace host {

class Autoplay {
 public:
  // `whole_game`: from wherever the game is through every job that has a player, in the job
  // sequence; otherwise only the job that is running.
  Autoplay(Session& session, bool whole_game);
  ~Autoplay();
  // Plays before a frame; false once done.
  bool before_frame();
  // True when it stopped because the game made no progress, or a screenshot or the photo
  // could not be saved (it has said why).
  bool failed() const { return failed_; }
  // Called each time the player acts and once on the popup, with the stage last photographed
  // and every shown node a finger is offered there (home, next and sound included).
  using OfferCheck = std::function<void(const std::string& stage, const framework::Offers&)>;
  void check_offers(OfferCheck check) { check_ = std::move(check); }
  // Called before every frame of a job in which the finger holds an item.
  using HeldCheck =
      std::function<void(const std::string& stage, const std::vector<framework::Held>&)>;
  void check_held(HeldCheck check) { held_check_ = std::move(check); }

 private:
  // Ends the play, with the index of its shots: every later call says so at once.
  bool finish() {
    done_ = true;
    if (!write_index()) failed_ = true;
    return false;
  }
  // Ends the play as a failure, saying why.
  bool give_up(const std::string& why);
  // Leaves a finished job for the next one in the sequence, as a child would: through the
  // popup's next button or the job's own (answering a locked one's video), or through the
  // selection when the next job is not built.
  bool go_on(eng::Node& job);
  // Why the play cannot go on (an output lost, no progress for too long), if it cannot.
  std::optional<std::string> lost_or_stuck();
  void enter_scene(const std::string& label);
  // The main menu and the selection: once the scene has played for `settle` frames, its
  // picture `stage`, a tap on `button` and `after` frames for what it sets off.
  bool menu_step(eng::Node& scene, const std::string& stage, const std::string& button, int settle,
                 int after);
  // A job, through its own player, to its end and on.
  bool job_step(const std::string& label);
  void shot(const std::string& name);
  // Once; false (reported) when it cannot be written.
  bool write_index();
  // Hands what is offered now to the check, with the shown buttons of the job or its popup.
  void report_offers(eng::Node& job, framework::Offers offers);
  eng::Node* running_layer() const;

  Session& s_;
  bool whole_game_;
  framework::Gestures gestures_;
  std::unique_ptr<framework::JobPlayer> player_;
  std::string playing_;      // the class of the job being played
  int playing_job_ = 0;      // and its number
  std::string scene_label_;  // the running scene's class; frames are counted from its start
  OfferCheck check_;
  HeldCheck held_check_;
  std::string stage_;  // the stage last photographed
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
  bool shot_lost_ = false;
  bool index_written_ = false;
  int captures_failed_;  // by the engine before the play began
};

}  // namespace host
