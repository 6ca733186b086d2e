// Support code of the game test fixture (named *_test.cpp so the test target picks it up).
#include "tests/game_fixture.h"

namespace testing_support {

GameTest::GameTest() {
  // Any engine held so far is destroyed before the new one is built; a plain assignment would
  // construct the new one while the old still lived.
  engine_.reset();
  engine_ = std::make_unique<eng::Engine>(eng::Engine::Options{STATION_ASSETS, data_, 1, nullptr});
  for (const char* p : {"Armatures", "misc", "scenes", "sounds", "promotion"})
    engine_->files().add_search_path(p);
}

// This body runs before the base class's members are destroyed, so the director shuts down while
// its engine still exists.
GameTest::~GameTest() {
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

// Takes two frames in all, one after the touch begins and one after it ends.
void GameTest::tap(eng::Vec2 p) {
  down(p);
  up(p);
}

eng::Node* GameTest::node(const std::string& name) {
  return director().scene() ? director().scene()->find(name) : nullptr;
}

// A missing node fails the test without stopping it, and the caller goes on with a default point.
eng::Vec2 GameTest::center_of(const std::string& name) {
  eng::Node* n = node(name);
  EXPECT_NE(n, nullptr) << name;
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
  for (auto& e : trace_)
    if (e.ev == ev && e.str(field) == value) return e.t;
  return -1;
}

}  // namespace testing_support
