// What the game test fixture declares: taps, drags, time and the table of steps seen.
#include "tests/support/game_fixture.h"

#include <cmath>

#include "app/composition_root.h"

namespace testing_support {

GameTest::GameTest() {
  app::compose();
  // Destroys the base fixture's engine first; assigning the new one directly would have both alive
  // for a moment.
  engine_.reset();
  // Reads the built assets instead of the empty assets_ folder, but still writes to the temporary
  // data_.
  engine_ = std::make_unique<eng::Engine>(eng::Engine::Options{STATION_ASSETS, data_, 1, nullptr});
  for (const char* p : {"Armatures", "misc", "scenes", "sounds", "promotion"})
    engine_->files().add_search_path(p);
}

GameTest::~GameTest() {
  // Runs before the base destructor, while the engine and the trace sink are both still there.
  director().shutdown();
}

void GameTest::start(std::unique_ptr<eng::Scene> scene) {
  director().run_first(std::move(scene));
}

void GameTest::down(eng::Vec2 p) {
  engine().touches().begin(p);
  steps(1);
}

void GameTest::move(eng::Vec2 p) {
  engine().touches().move(p);
  steps(1);
}

void GameTest::up(eng::Vec2 p) {
  engine().touches().end(p);
  steps(1);
}

void GameTest::tap(eng::Vec2 p) {
  down(p);
  up(p);
}

eng::Node* GameTest::node(const std::string& name) {
  return director().scene() ? director().scene()->find(name) : nullptr;
}

eng::Vec2 GameTest::center_of(const std::string& name) {
  eng::Node* n = node(name);
  EXPECT_NE(n, nullptr) << name;
  // EXPECT_NE does not stop the test, so a missing node yields the zero point instead of a null
  // dereference.
  return n ? n->world_bounds().center() : eng::Vec2{};
}

std::vector<std::string> GameTest::sent() const {
  std::vector<std::string> out;
  for (auto& e : trace_)
    if (e.ev == "send") out.push_back(e.str("text"));
  return out;
}

double GameTest::time_of(const std::string& ev, const std::string& field,
                         const std::string& value) const {
  // str() throws if the named field holds something other than a string; a field that is absent
  // reads as an empty one.
  for (auto& e : trace_)
    if (e.ev == ev && e.str(field) == value) return e.t;
  return -1;
}

double GameTest::now() const {
  return engine_->director().time();
}

// The 1e-9 absorbs rounding in the summed frame times: a clock a hair below t would otherwise run
// one frame too many. A t already past runs nothing.
void GameTest::until(double t) {
  while (now() < t - 1e-9) steps(1);
}

// busy is a reference to the job's live flag, since it is read again after the game has moved on;
// a copy would never change.
void GameTest::expectFlyBack(const eng::Node& item, eng::Vec2 home, double released,
                             const bool& busy) {
  until(released + 0.3);
  EXPECT_EQ(item.position(), home) << "home 0.3 s after the release";
  // One frame before the limit, about 0.467 s after the release, is the last moment the job must
  // still be busy.
  until(released + 0.5 - 1.0 / 30);
  EXPECT_TRUE(busy) << "busy until 0.5 s after the release";
  until(released + 0.5);
  EXPECT_FALSE(busy) << "free 0.5 s after the release";
}

void GameTest::tapRefused(const eng::ParticleSystem& sparkle, eng::Vec2 p) {
  // tap also runs the frame after the lift, so the sparkle is checked once the lift has been
  // handled.
  tap(p);
  EXPECT_EQ(sparkle.position(), p) << "the sparkle answers";
  EXPECT_TRUE(sparkle.emitting()) << "refused: the lift did not stop the sparkle";
}

std::vector<GameTest::Step> GameTest::stepsSince(double from, double to) const {
  std::vector<Step> out;
  for (auto& e : trace_) {
    // Both ends are included, with a small margin so that rounding does not drop an event exactly
    // on a limit.
    if (e.t < from - 1e-9 || e.t > to + 1e-9) continue;
    // Snaps the offset to whole frames of 1/30 s: 0.4999999 becomes 15/30, exactly 0.5.
    double at = std::round((e.t - from) * 30) / 30;
    if (e.ev == "anim") {
      bool looped = std::get<bool>(e.fields.at("loop"));
      out.emplace_back(at, e.str("file"), e.str("name") + (looped ? " looped" : ""));
    }
    if (e.ev == "effect") out.emplace_back(at, "effect", e.str("path"));
    if (e.ev == "particle" && e.str("op") == "restart" &&
        e.str("node") != "particles/tinyExp.plist")
      out.emplace_back(at, "particle", e.str("node"));
  }
  return out;
}

void GameTest::expectSteps(const std::vector<Step>& actual, const std::vector<Step>& expected) {
  // Stops here on a difference in length, as the loop would otherwise index past the end of a
  // shorter actual table.
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    auto [t, file, name] = expected[i];
    // The tolerance is far below a frame, so an expected time off the half second is best given as
    // a fraction: 16.0 / 30 matches, 0.5333 does not.
    EXPECT_NEAR(std::get<0>(actual[i]), t, 1e-6) << file << " " << name;
    EXPECT_EQ(std::get<1>(actual[i]), file) << "step " << i << " at " << t;
    EXPECT_EQ(std::get<2>(actual[i]), name) << "step " << i << " at " << t;
  }
}

}  // namespace testing_support
