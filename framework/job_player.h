#pragma once
// What a job's built-in player is made of: it plays one job with the touches a child could
// make (taps, drags, rubbing), one touch event a frame, and names what the job offers a
// finger at each moment. Each job's player sits beside the job; the host's autoplay runs it.
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "framework/drag_items.h"

namespace eng {
class Engine;
class Node;
}  // namespace eng

namespace framework {

// Moves of rubbing that clear any layer a player rubs away (a patch, mud, a crack painted
// over), with a few to spare.
constexpr int kRubs = 240;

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
void offer_items(Offers& offers, const DragItems& items);

// An item the finger holds and the other items of its set: wherever it passes over one of
// them, it must be drawn over it.
struct Held {
  eng::Node* item = nullptr;
  std::vector<eng::Node*> fellows;
};
// Adds the held item of a set of draggable items, if one is held.
void add_held(std::vector<Held>& held, const DragItems& items);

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

}  // namespace framework
