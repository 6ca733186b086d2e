// The page starts the game on the first of its two packages of the asset tree and fetches the
// rest while the splash and the menu play. Here the engine runs on the very files of that
// package (made by the page build's own script from its list), the rest copied in later:
// the policy, the splash and the menu find everything they read, the menu's music starts once
// the rest is there, and play waits for it, telling the host so.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/station_app.h"
#include "keys/keys.h"
#include "tests/support/game_fixture.h"

namespace fs = std::filesystem;

namespace {

class FirstPackageTest : public testing_support::GameTest {
 protected:
  FirstPackageTest() : rest_(testing_support::make_temp_dir()) {
    part("first", assets_);
    engine_.reset();  // one engine at a time
    engine_ = std::make_unique<eng::Engine>(eng::Engine::Options{assets_, data_, 1, nullptr});
    engine_->store().set_bool(keys::soundState, true);
    engine_->files().expect_more();
    engine_->files().on_awaited = [this] { ++awaited; };
    StationApp::create().launch();
  }
  ~FirstPackageTest() override {
    std::error_code ec;
    fs::remove_all(rest_, ec);
  }
  // The package `which` (first or rest) of the built tree, at one pixel a point, into `out`.
  static void part(const char* which, const fs::path& out) {
    std::string source = STATION_SOURCE_DIR;
    std::string command = std::string(STATION_CMAKE) + " -DROOT=" + STATION_ASSETS +
                          " -DOUT=" + out.string() + " -DDENSITY=1 -DFIRST=" + source +
                          "/web/first_package.txt -DPART=" + which + " -P " + source +
                          "/web/package_tree.cmake";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  // The rest arrives, as the page's second package does.
  void arrive() {
    part("rest", rest_);
    fs::copy(rest_, assets_, fs::copy_options::recursive | fs::copy_options::skip_existing);
    engine_->files().arrived();
  }
  size_t count(const std::string& ev, const std::string& field, const std::string& value) const {
    size_t n = 0;
    for (auto& e : trace_) n += e.ev == ev && e.str(field) == value;
    return n;
  }
  std::string errors() const {
    std::string out;
    for (auto& e : events("error")) out += e.str("text") + "\n";
    return out;
  }
  std::string scene() { return director().scene()->label(); }
  // The menu, after its introduction.
  void to_the_menu() {
    seconds(7.5);
    ASSERT_EQ(scene(), "MainMenu");
    seconds(10);
  }

  fs::path rest_;
  int awaited = 0;
};

TEST_F(FirstPackageTest, PlayBeforeTheRestWaitsForItAndTellsTheHostOnce) {
  to_the_menu();
  tap(center_of("playBtn"));
  seconds(5);
  EXPECT_EQ(scene(), "MainMenu");
  EXPECT_EQ(awaited, 1);
  EXPECT_EQ(errors(), "") << "the first package holds all the policy, splash and menu read";
  arrive();
  seconds(0.1 + 0.5 + 1.0 / 30);
  EXPECT_EQ(scene(), "GamePlaySceneSelection");
  EXPECT_EQ(count("scene", "class", "GamePlaySceneSelection"), 1u);
  EXPECT_EQ(errors(), "");
}

TEST_F(FirstPackageTest, TheMenusMusicStartsOnceTheRestIsHereAndPlayGoesOnAtOnce) {
  to_the_menu();
  EXPECT_EQ(count("music", "path", "bg.mp3"), 0u);
  arrive();
  seconds(0.1 + 1.0 / 30);
  EXPECT_EQ(count("music", "path", "bg.mp3"), 1u);
  double pressed = director().time();
  tap(center_of("playBtn"));
  seconds(3);
  EXPECT_NEAR(time_of("scene", "class", "GamePlaySceneSelection") - pressed, 1.5, 2.0 / 30);
  EXPECT_EQ(awaited, 0);
  EXPECT_EQ(errors(), "");
}

}  // namespace
