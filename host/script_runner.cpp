/*
 * Plays a script against a session, one command at a time, paced by the host's call to
 * before_frame() ahead of each step. A command acts at once, queues phases (a number of frames
 * with an optional callback), or sets waiting_, a poll that holds the script while it returns
 * true. The next command is read only when both are used up; one that leaves neither takes no
 * step, so several may run before the same step.
 */
#include "host/script_runner.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/trace.h"

namespace host {
namespace {

// Rounds to the nearest step at 30 a second: 0.5 gives 15, 0.0333 gives 1 and 0.01 gives 0.
int64_t frames_for(double seconds) {
  return std::llround(seconds * 30);
}

}  // namespace

void report_script_error(const std::string& script, const ScriptError& error) {
  eng::report_error(script + " line " + std::to_string(error.line) + ": " + error.message);
}

ScriptRunner::ScriptRunner(Session& session, Script script)
    : s_(session), script_(std::move(script)) {}

// Called from within the command's own steps, so it leaves them in place: nothing more
// runs once an error is set.
void ScriptRunner::fail(const std::string& message) {
  error_ = ScriptError{current_line_, message};
}

// Finds the node as the command starts, so its later movement is not followed. On false the error
// is set and the caller queues nothing.
bool ScriptRunner::resolve(const PointSpec& p, eng::Vec2& out) {
  if (!p.at_node) {
    out = p.xy;
    return true;
  }
  eng::Node* n = s_.find_path(p.names);
  if (!n) {
    fail("no node @" + shown(p.path) + " in the running scene");
    return false;
  }
  // @a:5,0 goes through the node's own transform; @a+5,0 is the centre of its world bounds moved
  // by 5.
  out = p.node_space ? n->to_world_point(p.xy) : n->world_bounds().center() + p.xy;
  if (!std::isfinite(out.x) || !std::isfinite(out.y)) {
    fail("@" + shown(p.path) + " is at no finite point");
    return false;
  }
  return true;
}

bool ScriptRunner::before_frame() {
  for (;;) {
    if (error_) return false;
    // A loop, since phases of no frames (`wait 0`, a scrub of 0) are passed over without running
    // their callback.
    while (phase_ < phases_.size() && frame_in_phase_ >= phases_[phase_].frames) {
      ++phase_;
      frame_in_phase_ = 0;
    }
    if (phase_ < phases_.size()) {
      Phase& p = phases_[phase_];
      if (p.each)
        p.each(++frame_in_phase_);
      else
        ++frame_in_phase_;
      return !error_;
    }
    phases_.clear();
    phase_ = 0;
    if (waiting_) {
      if (waiting_()) return !error_;
      waiting_ = nullptr;
      continue;
    }
    auto command = script_.next(next_);
    if (!command) return false;
    start(*command);
  }
}

bool ScriptRunner::start(const Command& c) {
  // Set first: fail() takes the line from here, even for a poll that fails many steps later.
  current_line_ = c.line;
  play(c);
  return !phases_.empty() || waiting_;
}

void ScriptRunner::play(const Command& c) {
  auto& touches = s_.engine.touches();
  switch (c.verb) {
    case Verb::wait:
      phases_.push_back({frames_for(c.seconds), nullptr});
      return;
    case Verb::until:
      return wait_for_scene(c.text, frames_for(c.seconds));
    case Verb::down:
    case Verb::tap:
    case Verb::move:
    case Verb::up:
      return touch(c);
    case Verb::cancel:
      return once([&touches] { touches.cancel(touches.last_point()); });
    case Verb::moveto:
    case Verb::drag:
      return slide(c);
    case Verb::scrub:
      return scrub(c);
    case Verb::java:
    case Verb::javaesc:
      return java(c.text);
    case Verb::background:
      if (s_.to_background) s_.to_background();
      return;
    case Verb::foreground:
      if (s_.to_foreground) s_.to_foreground();
      return;
    case Verb::back:
      return touches.back_key();
    case Verb::shot:
      s_.save_shot(c.text);
      return;
    case Verb::probe:
      return probe(c.points[0]);
    case Verb::probekey:
      return probe_key(c.text, c.type);
    case Verb::autoplay:
      return play_autoplay();
  }
}

void ScriptRunner::once(std::function<void()> fn) {
  phases_.push_back({1, [fn = std::move(fn)](int64_t) { fn(); }});
}

// The start is read in the first frame, because a drag's touch has not begun when this is queued.
// From x 0 to 90 in 3 frames, the moves go to 30, 60 and 90.
void ScriptRunner::moves_to(eng::Vec2 to, int64_t n) {
  auto& touches = s_.engine.touches();
  auto from = std::make_shared<eng::Vec2>();
  phases_.push_back({n, [&touches, from, to, n](int64_t k) {
                       if (k == 1) *from = touches.last_point();
                       touches.move(*from + (to - *from) * float(double(k) / double(n)));
                     }});
}

// A limit of 3 frames lets three polls hold the script; the fourth fails unless the scene is there
// with its transition over.
void ScriptRunner::wait_for_scene(const std::string& cls, int64_t frames) {
  auto limit = std::make_shared<int64_t>(frames);
  auto& director = s_.engine.director();
  waiting_ = [this, &director, cls, limit] {
    auto* scene = director.scene();
    if (scene && scene->label() == cls && !director.in_transition()) return false;
    if ((*limit)-- <= 0) fail("scene " + shown(cls) + " did not arrive in time");
    return true;
  };
}

void ScriptRunner::touch(const Command& c) {
  auto& touches = s_.engine.touches();
  eng::Vec2 p;
  bool at = !c.points.empty();
  if (at && !resolve(c.points[0], p)) return;
  if (c.verb == Verb::move) return once([&touches, p] { touches.move(p); });
  if (c.verb == Verb::up)
    return once([&touches, p, at] { touches.end(at ? p : touches.last_point()); });
  once([&touches, p] { touches.begin(p); });
  // The release takes a second step, at the point resolved before the press.
  if (c.verb == Verb::tap) once([&touches, p] { touches.end(p); });
}

void ScriptRunner::slide(const Command& c) {
  auto& touches = s_.engine.touches();
  eng::Vec2 p, q;
  // At least one frame, or the phase would be skipped and the touch never reach its target.
  int64_t frames = std::max<int64_t>(1, frames_for(c.seconds));
  if (!resolve(c.points[0], p)) return;
  if (c.verb == Verb::moveto) return moves_to(p, frames);
  // Both ends are resolved before anything is queued, so a missing node leaves no touch begun.
  if (!resolve(c.points[1], q)) return;
  once([&touches, p] { touches.begin(p); });
  moves_to(q, frames);
  once([&touches, q] { touches.end(q); });
}

// Moves alternate about the point, x 100 giving 102, 98, 102. The touch is neither begun nor ended
// here.
void ScriptRunner::scrub(const Command& c) {
  auto& touches = s_.engine.touches();
  eng::Vec2 p;
  if (!resolve(c.points[0], p)) return;
  phases_.push_back({c.count, [&touches, p](int64_t k) {
                       touches.move(p + eng::Vec2{k % 2 == 1 ? 2.0f : -2.0f, 0});
                     }});
}

void ScriptRunner::java(const std::string& text) {
  if (!s_.java) return fail("java: no native handler for messages from the Java side");
  s_.java(text);
}

void ScriptRunner::probe(const PointSpec& at) {
  eng::Node* n = s_.find_path(at.names);
  if (!n) {
    // A missing node is a result here, not an error, and the script goes on.
    eng::trace("probe", {{"path", "@" + at.path}, {"found", false}});
    return;
  }
  // The position is in the parent's space; unlike resolve(), this reports it and not the centre of
  // the bounds.
  eng::Vec2 p = n->parent() ? n->parent()->to_world_point(n->position()) : n->position();
  eng::trace("probe", {{"path", "@" + at.path},
                       {"found", true},
                       {"visible", n->visible()},
                       {"x", double{p.x}},
                       {"y", double{p.y}},
                       {"scaleX", double{n->scale_x()}},
                       {"scaleY", double{n->scale_y()}},
                       {"opacity", int64_t{n->opacity()}},
                       {"z", int64_t{n->z_order()}}});
}

void ScriptRunner::probe_key(const std::string& key, const std::string& type) {
  auto& store = s_.engine.store();
  if (type == "bool") {
    eng::trace("value", {{"key", key}, {"value", store.get_bool(key, false)}});
  } else if (type == "int") {
    eng::trace("value", {{"key", key}, {"value", int64_t{store.get_int(key, 0)}}});
  } else {
    eng::trace("value", {{"key", key}, {"value", store.get_string(key, "")}});
  }
}

void ScriptRunner::play_autoplay() {
  if (!autoplay) return fail("autoplay: no job of the built-in player is running");
  // Polled before each step; when the player ends, the next command starts in the same call.
  waiting_ = [this] {
    Player state = autoplay();
    if (state == Player::gave_up) fail("autoplay: the built-in player gave up");
    return state == Player::playing;
  };
}

}  // namespace host
