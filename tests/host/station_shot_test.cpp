// The `station` binary saves screenshots with no display at all.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "tests/support/fixture.h"
#include "tests/support/pixels.h"

namespace {

namespace fs = std::filesystem;

struct StationRun : ::testing::Test {
  StationRun() : dir(testing_support::make_temp_dir()) {
    fs::create_directories(dir / "assets" / "misc");
    std::ofstream(dir / "script.txt") << "wait 0.2\nshot first\nwait 0.1\nshot second\n";
  }
  ~StationRun() override { fs::remove_all(dir); }
  // Runs station with no display (nor a video driver another test of this process chose);
  // returns its exit status.
  int run(const std::string& flags) {
    std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " STATION_BINARY " " +
                      flags + " --script " + (dir / "script.txt").string() + " --assets " +
                      (dir / "assets").string() + " --shots " + (dir / "shots").string() +
                      " --data " + (dir / "data").string() + " 2>" + (dir / "err.txt").string();
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  fs::path dir;
};

TEST_F(StationRun, ShotsAreWrittenWithoutADisplay) {
  // Without --headless the window host finds no display and runs headless instead, saying so.
  struct {
    const char* flags;
    bool note;
  } cases[] = {{"--headless", false}, {"", true}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.flags);
    fs::remove_all(dir / "shots");
    ASSERT_EQ(run(c.flags), 0);
    std::ifstream err(dir / "err.txt");
    std::string text((std::istreambuf_iterator<char>(err)), {});
    EXPECT_EQ(text.find("no display") != std::string::npos, c.note) << text;
    for (const char* name : {"first.png", "second.png"}) {
      testing_support::Picture shot(dir / "shots" / name);
      EXPECT_EQ(shot.width(), 960) << name;
      EXPECT_EQ(shot.height(), 640) << name;
    }
  }
}

}  // namespace
