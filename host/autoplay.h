#pragma once
// The built-in player: plays the game with the touches a child could make (taps, drags,
// rubbing), one touch event a frame, taking a screenshot at every stage.
#include <deque>
#include <functional>
#include <initializer_list>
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

// A node a stage offers to a finger: something to take, a place to put it or to rub, a
// button, or the picture of an open panel that holds such nodes. The layout check asks for
// them each time the player acts.
struct Offer {
  enum class Kind { item, button, panel };
  eng::Node* node = nullptr;
  Kind kind = Kind::item;
};
using Offers = std::vector<Offer>;
// Adds the offered items of a set of draggable items, and their targets.
template <class DragItems>
void offer_items(Offers& offers, const DragItems& items) {
  for (int k = 0; k < items.size(); ++k) {
    if (!items.itemAvailable[size_t(k)]) continue;
    offers.push_back({items.items[size_t(k)]});
    if (items.targets[size_t(k)]) offers.push_back({items.targets[size_t(k)]});
  }
}

// An item the finger holds and the other items of its set: wherever it passes over one of
// them, it must be drawn over it.
struct Held {
  eng::Node* item = nullptr;
  std::vector<eng::Node*> fellows;
};
// Adds the held item of a set of draggable items, if one is held.
template <class DragItems>
void add_held(std::vector<Held>& held, const DragItems& items) {
  int k = items.held();
  if (k < 0) return;
  Held h{items.items[size_t(k)], {}};
  for (eng::Node* n : items.items)
    if (n != h.item) h.fellows.push_back(n);
  held.push_back(std::move(h));
}

// True when a child sees the node: it and every node above it shown, not shrunk to nothing,
// not faded out.
bool seen(const eng::Node* n);
// Adds the pictures of an open panel, named under it, that a finger aims into.
void offer_pictures(Offers& offers, eng::Node* panel, std::initializer_list<const char*> names);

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
  // What the job offers a finger now, besides home, next and sound.
  virtual Offers offered(eng::Node& job) const = 0;
  // The items the finger holds now.
  virtual std::vector<Held> held(eng::Node& job) const = 0;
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
  // True when it stopped because the game made no progress, or a screenshot or the photo
  // could not be saved (it has said why).
  bool failed() const { return failed_; }
  // Called each time the player acts and once on the popup, with the stage last photographed
  // and every shown node a finger is offered there (home, next and sound included).
  using OfferCheck = std::function<void(const std::string& stage, const Offers&)>;
  void check_offers(OfferCheck check) { check_ = std::move(check); }
  // Called before every frame of a job in which the finger holds an item.
  using HeldCheck = std::function<void(const std::string& stage, const std::vector<Held>&)>;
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
  void shot(const std::string& name);
  // Once; false (reported) when it cannot be written.
  bool write_index();
  // Hands what is offered now to the check, with the shown buttons of the job or its popup.
  void report_offers(eng::Node& job, Offers offers);
  eng::Node* running_layer() const;

  Session& s_;
  bool whole_game_;
  Gestures gestures_;
  std::unique_ptr<JobPlayer> player_;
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
