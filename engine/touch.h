#pragma once
// Touch, back-key and accelerometer listeners. Touch listeners are tied to a node and asked
// front-most node first; one that takes a touch (began returns true) gets its moves and its
// end, and a swallowing one keeps it from the listeners behind it.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/geometry.h"
#include "engine/node.h"

namespace eng {

class Director;

struct TouchHandlers {
  std::function<bool(Vec2)> began;
  std::function<void(Vec2)> moved;
  std::function<void(Vec2)> ended;
  std::function<void(Vec2)> cancelled;
  bool swallow = false;
};

class Touches {
 public:
  using Id = uint64_t;
  void set_director(Director* d) { director_ = d; }
  Id add(Node& node, TouchHandlers handlers);
  Id add_back_key(Node& node, std::function<void()> fn);
  // Accepted and kept; nothing on the desktop produces accelerometer input.
  Id add_accelerometer(Node& node, std::function<void(Vec2)> fn);
  void remove(Id id);
  void remove_all();
  size_t count() const { return touch_.size() + back_.size() + accel_.size(); }

  // Sees every input as it arrives, before any listener (a host records play with it).
  enum class Input { began, moved, ended, cancelled, back };
  using Observer = std::function<void(Input, Vec2)>;
  void set_observer(Observer observer) { observer_ = std::move(observer); }

  // Input, in design points. One finger.
  void begin(Vec2 p);
  void move(Vec2 p);
  void end(Vec2 p);
  void cancel(Vec2 p);
  void back_key();
  Vec2 last_point() const { return last_; }

 private:
  struct Listener {
    Id id;
    NodeRef node;
    TouchHandlers h;
  };
  template <class F>
  struct Simple {
    Id id;
    NodeRef node;
    F fn;
  };
  bool live(const NodeRef& n) const;
  Listener* find(Id id);
  void finish(Vec2 p, bool cancelled);

  Director* director_ = nullptr;
  Id next_ = 0;
  std::vector<Listener> touch_;
  std::vector<Simple<std::function<void()>>> back_;
  std::vector<Simple<std::function<void(Vec2)>>> accel_;
  std::vector<Id> claimed_;
  Vec2 last_;
  Observer observer_;
};

}  // namespace eng
