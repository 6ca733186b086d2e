/*
 * Plays a checked script in step with the game: the host calls before_frame ahead of each step,
 * and commands are started there until one needs a frame to pass. A command either acts at once,
 * queues phases that act once per frame, or sets a condition that is polled every frame; the next
 * command is read only when the current one has used up its phases or its condition has ended.
 * Points are turned into coordinates when their command starts, so a node that moves later does
 * not drag the touch along. The first failure is kept in error_ and ends the run.
 */
#include "host/script_runner.h"

#include <cmath>
#include <memory>

#include "engine/trace.h"

namespace host {
namespace {

// A script's second is 30 steps. 0.5 gives 15, and 0.01 rounds to 0, so so short a wait passes no
// frame.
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
  // A plain or '+' point counts from the centre of the node's bounds in the world; a ':' point
  // goes through the node's own transform, so it follows its scale and position.
  out = p.node_space ? n->to_world_point(p.xy) : n->world_bounds().center() + p.xy;
  // Extreme transforms or sums can give infinity or NaN, which must not reach the touch handling.
  if (!std::isfinite(out.x) || !std::isfinite(out.y)) {
    fail("@" + shown(p.path) + " is at no finite point");
    return false;
  }
  return true;
}

bool ScriptRunner::before_frame() {
  for (;;) {
    // Checked on every turn, because start() and a finished wait report failure only through
    // error_.
    if (error_) return false;
    // A loop and not a single test, so that phases of no frames, as from `wait 0` or `scrub` with
    // a count of 0, are passed over without costing a step.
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
    // Phases are dropped only here, when none of their functions is running.
    phases_.clear();
    phase_ = 0;
    if (waiting_) {
      // A condition that fails may still return true, so error_ decides whether a frame follows.
      if (waiting_()) return !error_;
      waiting_ = nullptr;
      continue;
    }
    auto command = script_.next(next_);
    if (!command) return false;
    // The result is not needed: with no phase and no condition left behind, the next turn reads
    // the next command, so several instant commands run before one step.
    start(*command);
  }
}

bool ScriptRunner::start(const Command& c) {
  // Set before anything can fail, and kept while the command's frames run, so that a late failure
  // still names its line.
  current_line_ = c.line;
  auto& touches = s_.engine.touches();
  auto& director = s_.engine.director();
  const std::string& v = c.verb;
  eng::Vec2 p, q;
  auto once = [this](std::function<void()> fn) {
    phases_.push_back({1, [fn = std::move(fn)](int64_t) { fn(); }});
  };
  // Straight from wherever the finger is when the moves begin, one a frame.
  auto add_moves = [&](eng::Vec2 to, int64_t n) {
    auto from = std::make_shared<eng::Vec2>();
    // The start is read at k = 1 because a drag's touch has not yet begun when this phase is
    // queued. From 0,0 to 10,0 in 2 frames the moves go to 5,0 and 10,0.
    phases_.push_back({n, [&touches, from, to, n](int64_t k) {
                         if (k == 1) *from = touches.last_point();
                         touches.move(*from + (to - *from) * float(double(k) / double(n)));
                       }});
  };
  if (v == "wait") {
    phases_.push_back({frames_for(c.seconds), nullptr});
  } else if (v == "until") {
    auto limit = std::make_shared<int64_t>(frames_for(c.seconds));
    // Copied, because the Command is gone by the time the condition is polled.
    std::string cls = c.text;
    waiting_ = [this, &director, cls, limit] {
      auto* scene = director.scene();
      if (scene && scene->label() == cls && !director.in_transition()) return false;
      // The scene is looked at first, so an arrival on the last poll still counts. A limit of 3
      // lets three frames pass and fails on the fourth poll.
      if ((*limit)-- <= 0) fail("scene " + shown(cls) + " did not arrive in time");
      return true;
    };
  } else if (v == "down" || v == "tap") {
    if (!resolve(c.points[0], p)) return false;
    once([&touches, p] { touches.begin(p); });
    if (v == "tap") once([&touches, p] { touches.end(p); });
  } else if (v == "move") {
    if (!resolve(c.points[0], p)) return false;
    once([&touches, p] { touches.move(p); });
  } else if (v == "up") {
    if (!c.points.empty() && !resolve(c.points[0], p)) return false;
    bool at = !c.points.empty();
    // Without a point the finger lifts where it is when this frame comes, not where it was when
    // the command was read.
    once([&touches, p, at] { touches.end(at ? p : touches.last_point()); });
  } else if (v == "cancel") {
    once([&touches] { touches.cancel(touches.last_point()); });
  } else if (v == "moveto") {
    if (!resolve(c.points[0], p)) return false;
    // At least one move, so that 0 seconds still brings the finger to the point.
    add_moves(p, std::max<int64_t>(1, frames_for(c.seconds)));
  } else if (v == "drag") {
    // Both points are resolved before the touch is queued, so a missing second node never leaves a
    // finger down. At 0.5 seconds a drag takes 1 + 15 + 1 frames.
    if (!resolve(c.points[0], p) || !resolve(c.points[1], q)) return false;
    once([&touches, p] { touches.begin(p); });
    add_moves(q, std::max<int64_t>(1, frames_for(c.seconds)));
    once([&touches, q] { touches.end(q); });
  } else if (v == "scrub") {
    if (!resolve(c.points[0], p)) return false;
    phases_.push_back({c.count, [&touches, p](int64_t k) {
                         // Swings between 2 right and 2 left of the point, so each frame moves the
                         // finger.
                         touches.move(p + eng::Vec2{k % 2 == 1 ? 2.0f : -2.0f, 0});
                       }});
  } else if (v == "java") {
    if (!s_.java) {
      fail("java: no native handler for messages from the Java side");
      return false;
    }
    s_.java(c.text);
  } else if (v == "background") {
    if (s_.to_background) s_.to_background();
  } else if (v == "foreground") {
    if (s_.to_foreground) s_.to_foreground();
  } else if (v == "back") {
    touches.back_key();
  } else if (v == "shot") {
    // The result is ignored: a shot that could not be saved does not stop the script.
    s_.save_shot(c.text);
  } else if (v == "probe") {
    eng::Node* n = s_.find_path(c.points[0].names);
    if (!n) {
      // A missing node is an answer here, not a failure as it is for touches.
      eng::trace("probe", {{"path", "@" + c.points[0].path}, {"found", false}});
    } else {
      // A node's position is in its parent's space, so the parent converts it; a node without one
      // is already in world terms.
      eng::Vec2 at = n->parent() ? n->parent()->to_world_point(n->position()) : n->position();
      eng::trace("probe", {{"path", "@" + c.points[0].path},
                           {"found", true},
                           {"visible", n->visible()},
                           {"x", double{at.x}},
                           {"y", double{at.y}},
                           {"scaleX", double{n->scale_x()}},
                           {"scaleY", double{n->scale_y()}},
                           {"opacity", int64_t{n->opacity()}},
                           {"z", int64_t{n->z_order()}}});
    }
  } else if (v == "probekey") {
    auto& store = s_.engine.store();
    if (c.type == "bool") {
      eng::trace("value", {{"key", c.text}, {"value", store.get_bool(c.text, false)}});
    } else if (c.type == "int") {
      eng::trace("value", {{"key", c.text}, {"value", int64_t{store.get_int(c.text, 0)}}});
    } else {
      eng::trace("value", {{"key", c.text}, {"value", store.get_string(c.text, "")}});
    }
  } else if (v == "autoplay") {
    if (!autoplay) {
      fail("autoplay: no job of the built-in player is running");
      return false;
    }
    waiting_ = [this] {
      Player state = autoplay();
      // Giving up ends the condition as well, and the error_ check at the top of before_frame then
      // stops the run.
      if (state == Player::gave_up) fail("autoplay: the built-in player gave up");
      return state == Player::playing;
    };
  }
  return !phases_.empty() || waiting_;
}

}  // namespace host
