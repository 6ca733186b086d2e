// A play recorded step by step and replayed by the script runner: every touch lands at the
// step it came in, the other inputs keep their order, and the replay lasts as long as the play.
#include "host/recorder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/scene.h"
#include "host/script.h"
#include "host/script_runner.h"
#include "tests/support/fixture.h"

namespace {

struct Input {
  // The inputs must stand in ascending order of step: record() walks them with one index and stops
  // at the first whose step is not the current one, so an earlier step after a later one would
  // block the rest.
  int64_t step;
  std::string what;  // a script line: down/move/up X,Y, cancel, back, background, foreground, java
};

// What reached the game, each with the step it came in (counted from the start of the play).
struct Seen {
  int64_t step;
  std::string what;
  bool operator==(const Seen&) const = default;
};

// gtest prints the vectors with this when a comparison fails, and finds it because it is in the
// namespace of Seen.
std::ostream& operator<<(std::ostream& out, const Seen& s) {
  return out << s.step << " " << s.what;
}

class RecorderTest : public testing_support::EngineTest {
 protected:
  RecorderTest() : session(engine(), data_ / "shots") {
    auto scene = std::make_unique<eng::Scene>("Test");
    auto* layer = scene->add(std::make_unique<eng::Layer>());
    auto& touches = engine().touches();
    eng::TouchHandlers h;
    // Returning true claims the touch, so that its moves, its end and its cancel come to the
    // handlers below.
    h.began = [this](eng::Vec2 p) {
      see("down", p);
      return true;
    };
    h.moved = [this](eng::Vec2 p) { see("move", p); };
    h.ended = [this](eng::Vec2 p) { see("up", p); };
    h.cancelled = [this](eng::Vec2) { see("cancel"); };
    touches.add(*layer, std::move(h));
    touches.add_back_key(*layer, [this] { see("back"); });
    // These stand in for the real receivers. record() calls them as the outside would, and the
    // replay ends up in them too.
    session.java = [this](const std::string& text) { see("java " + text); };
    session.to_background = [this] { see("background"); };
    session.to_foreground = [this] { see("foreground"); };
    director().run_first(std::move(scene));
  }
  // The handlers capture this, so the director is shut down while seen and session still exist.
  // The base class is destroyed after both.
  ~RecorderTest() override { director().shutdown(); }

  // Steps are relative to start because the one session runs on through play, replay and the next
  // case.
  void see(const std::string& what) { seen.push_back({session.steps() - start, what}); }
  void see(const std::string& what, eng::Vec2 p) {
    // The stream's default six digits give whole coordinates back as the script wrote them
    // ("10,10"), but -3e38 becomes "-3e+38".
    std::ostringstream line;
    line << what << " " << p.x << "," << p.y;
    see(line.str());
  }

  // Gives each input before its step, for `steps` steps, while recording; the recording.
  std::string record(const std::vector<Input>& inputs, int64_t steps) {
    auto file = data_ / "recording.txt";
    {
      // The recorder lives in a block of its own, so that it is destroyed before the file is read.
      host::Recorder recorder(session, file.string());
      EXPECT_TRUE(recorder.ok());
      auto& touches = engine().touches();
      size_t next = 0;
      for (int64_t step = 0; step < steps; ++step) {
        // Inputs are given before the frame of their step, several in one step in their listed
        // order.
        for (; next < inputs.size() && inputs[next].step == step; ++next) {
          std::istringstream words(inputs[next].what);
          std::string verb, rest;
          words >> verb;
          std::getline(words >> std::ws, rest);
          eng::Vec2 p;
          // A rest with a comma is read as a point whatever the verb, so Java text in the cases
          // has none. Coordinates must fit a float, or stof throws: -3e38 does.
          if (auto comma = rest.find(','); comma != std::string::npos)
            p = {std::stof(rest.substr(0, comma)), std::stof(rest.substr(comma + 1))};
          if (verb == "down") touches.begin(p);
          if (verb == "move") touches.move(p);
          if (verb == "up") touches.end(p);
          if (verb == "cancel") touches.cancel(touches.last_point());
          if (verb == "back") touches.back_key();
          if (verb == "background") session.to_background();
          if (verb == "foreground") session.to_foreground();
          if (verb == "java") session.java(rest);
        }
        session.frame();
      }
    }
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  // Replays a recording; the number of steps it took.
  int64_t replay(const std::string& script) {
    // The caller sets start first. The loop ends when before_frame() has nothing more to play, so
    // waits after the last input count as steps.
    std::optional<host::ScriptError> bad;
    auto commands = host::parse_script(script, bad);
    EXPECT_FALSE(bad) << script;
    host::ScriptRunner runner(session, commands);
    while (runner.before_frame()) session.frame();
    EXPECT_FALSE(runner.error());
    return session.steps() - start;
  }

  host::Session session;
  int64_t start = 0;
  std::vector<Seen> seen;
};

// Only touches are held to their exact step; the back key, Java answers and lifecycle are compared
// by order_of(), which drops the steps.
std::vector<Seen> touches_of(const std::vector<Seen>& all) {
  std::vector<Seen> out;
  for (auto& s : all)
    if (s.what.starts_with("down") || s.what.starts_with("move") || s.what.starts_with("up") ||
        s.what == "cancel")
      out.push_back(s);
  return out;
}

std::vector<std::string> order_of(const std::vector<Seen>& all) {
  std::vector<std::string> out;
  for (auto& s : all) out.push_back(s.what);
  return out;
}

TEST_F(RecorderTest, TheReplayGivesEveryTouchAtItsStepAndLastsAsLongAsThePlay) {
  const std::string answer = R"({"calling_method_name":"returnFromUnity"})";
  struct Case {
    const char* name;
    std::vector<Input> inputs;
    int64_t steps;
  };
  // The step count exceeds the last input's step, so the recording must also carry the rest: with
  // the last touch at step 1 and 45 steps, steps 2 to 44 have no input.
  const Case cases[] = {
      {"a touch and the back key in one step, the up in the next",
       {{3, "down 10,10"}, {3, "back"}, {4, "up 10,10"}},
       8},
      {"a touch and the Java side's answer in one step",
       {{3, "down 10,10"}, {3, "java " + answer}, {4, "up 10,10"}},
       8},
      {"a touch and the background in one step",
       {{3, "down 10,10"}, {3, "background"}, {4, "up 10,10"}, {6, "foreground"}},
       9},
      {"the back key before a touch in one step", {{2, "back"}, {2, "down 5,5"}, {3, "up 5,5"}}, 5},
      {"gaps of one, two and seven steps",
       {{1, "down 1,2"}, {2, "move 3,4"}, {4, "move 5,6"}, {11, "cancel"}},
       12},
      {"a long rest after the last touch", {{0, "down 1,1"}, {1, "up 1,1"}}, 45},
      {"no input at all", {}, 20},
      {"a touch far beyond what a script may name, held at that bound",
       {{1, "down 150000,-3e38"}, {2, "up 100000,-100000"}},
       4},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    seen.clear();
    start = session.steps();
    std::string recording = record(c.inputs, c.steps);
    auto played = seen;
    // Without this, an input lost in the play would be missing from both sides and the comparisons
    // would still agree.
    ASSERT_EQ(played.size(), c.inputs.size()) << recording;

    // The play saw the raw point, while the recording holds it at the script's bound of 100000.
    // The expected touch is changed to match; the up already lies on the bound.
    for (auto& s : played)  // as the recording holds them
      if (s.what == "down 150000,-3e+38") s.what = "down 100000,-100000";
    seen.clear();
    start = session.steps();
    EXPECT_EQ(replay(recording), c.steps) << recording;
    EXPECT_EQ(touches_of(seen), touches_of(played)) << recording;
    EXPECT_EQ(order_of(seen), order_of(played)) << recording;
  }
}

}  // namespace
