// The scene compiler as the asset build runs it: exit status, output and error lines.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <fstream>

#include "engine/scene_format.h"
#include "tests/support/fixture.h"
#include "tests/support/scene_fixture.h"

namespace {

// The compiler is run as a separate process through the shell, once for each row of a table of
// arguments, with its exit status and standard error compared to the row. The files left behind
// are checked afterwards: the good output must decode, and the bad source must have produced none.
TEST(ScenecTool, CompilesGoodSourcesAndNamesTheLineOfBadOnes) {
  auto dir = testing_support::make_temp_dir();
  std::ofstream(dir / "bad.scene") << "node R\n  sprite S image=a.png\n  sprite T\n";
  const std::string good = std::string(STATION_TEST_DATA) + "/scenes/clock.scene";
  struct Case {
    std::string args;
    int status;
    std::string message;  // the start of what it prints on standard error
  };
  const Case cases[] = {
      {good + " " + (dir / "clock.csb").string(), 0, ""},
      {(dir / "bad.scene").string() + " " + (dir / "bad.csb").string(), 1,
       "station_scenec: " + (dir / "bad.scene").string() + ":3: a sprite needs image=..."},
      {(dir / "none.scene").string() + " " + (dir / "none.csb").string(), 1,
       "station_scenec: cannot read " + (dir / "none.scene").string()},
      {good, 2, "usage: station_scenec SRC.scene OUT.csb"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    auto err = dir / "stderr.txt";
    // system() returns a wait status, not the exit code, hence the two macros below. Each run's
    // redirect truncates stderr.txt, so a case reads just its own output.
    int raw =
        std::system((std::string(STATION_SCENEC) + " " + c.args + " 2>" + err.string()).c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), c.status);
    // Only the start is compared, so an empty message matches whatever was printed.
    EXPECT_EQ(testing_support::read_text(err).rfind(c.message, 0), 0u)
        << testing_support::read_text(err);
  }
  auto bytes = testing_support::read_text(dir / "clock.csb");
  std::string error;
  auto data =
      eng::scene::decode({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, error);
  ASSERT_TRUE(data) << error;
  EXPECT_EQ(data->clips.size(), 3u);
  EXPECT_FALSE(std::filesystem::exists(dir / "bad.csb"));
  std::filesystem::remove_all(dir);
}

}  // namespace
