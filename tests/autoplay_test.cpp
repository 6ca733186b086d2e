#include <gtest/gtest.h>

#include <fstream>

#include "tests/fixture.h"

namespace {

// The built-in player through the whole game as `station --headless --autoplay` runs it.
TEST(Autoplay, PlaysEveryJobToItsPopupWithScreenshotsAndNoError) {
  auto dir = testing_support::make_temp_dir();
  std::string cmd = std::string(STATION_BINARY) + " --headless --autoplay --shots " +
                    (dir / "shots").string() + " --trace " + (dir / "t.jsonl").string() + " 2>" +
                    (dir / "err.txt").string();
  ASSERT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 0);
  std::ifstream trace(dir / "t.jsonl");
  int errors = 0, popups = 0;
  bool cleaning = false;
  for (std::string line; std::getline(trace, line);) {
    if (line.find("\"ev\":\"error\"") != std::string::npos) {
      ++errors;
      ADD_FAILURE() << line;
    }
    if (line.find(R"("ev":"scene","class":"GamePlaySceneCleaning")") != std::string::npos)
      cleaning = true;
    if (line.find("sounds/completion-sound-1.mp3") != std::string::npos) ++popups;
  }
  EXPECT_EQ(errors, 0);
  EXPECT_TRUE(cleaning);
  EXPECT_GE(popups, 2);
  std::ifstream index(dir / "shots" / "index.html");
  std::string html((std::istreambuf_iterator<char>(index)), {});
  for (const char* stage : {"main-menu", "selection", "GamePlaySceneCleaning-1-dustbin",
                            "GamePlaySceneCleaning-6-petrol", "GamePlaySceneCleaning-popup",
                            "GamePlaySceneShopping-girl-1", "GamePlaySceneShopping-popup"})
    EXPECT_NE(html.find(stage), std::string::npos) << stage;
  std::filesystem::remove_all(dir);
}

}  // namespace
