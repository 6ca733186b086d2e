/*
 * Plays the whole game in a separate station process and judges it by what it leaves behind: the
 * exit status, the trace and the index page of its screenshots. The expected jobs are built in the
 * test's own process from the job factories, while the jobs really played are read from the trace,
 * and the two lists must agree in content and order. All output goes to a temporary folder, which
 * is read before it is removed.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "framework/navigation.h"
#include "tests/support/game_fixture.h"

namespace {

class AutoplayTest : public testing_support::GameTest {
 protected:
  // The class of every job the sequence holds, in its order.
  std::vector<std::string> built_jobs() {
    std::vector<std::string> labels;
    // A number without a factory is skipped, so the list can be shorter than six. Each job is
    // built just to ask for its label and is dropped at once.
    for (int n = 1; n <= 6; ++n)
      if (auto factory = framework::job_factory(n)) labels.push_back(factory()->label());
    return labels;
  }
};

// The built-in player through the whole game as `station --headless --autoplay` runs it: every
// job of the sequence in its order, each to its end, with a picture of every stage.
TEST_F(AutoplayTest, PlaysEveryJobOfTheSequenceInOrderWithScreenshotsAndNoError) {
  const std::vector<std::string> jobs = built_jobs();
  ASSERT_FALSE(jobs.empty());
  auto dir = testing_support::make_temp_dir();
  std::string cmd = std::string(STATION_BINARY) + " --headless --autoplay --shots " +
                    (dir / "shots").string() + " --trace " + (dir / "t.jsonl").string() + " 2>" +
                    (dir / "err.txt").string();
  ASSERT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 0);
  std::ifstream trace(dir / "t.jsonl");
  std::vector<std::string> played;
  int errors = 0;
  for (std::string line; std::getline(trace, line);) {
    if (line.find("\"ev\":\"error\"") != std::string::npos) {
      ++errors;
      ADD_FAILURE() << line;
    }
    // The class name runs from the end of this marker to the next quote, so a line holding
    // "class":"GamePlaySceneCleaning" gives GamePlaySceneCleaning.
    const std::string scene = R"("ev":"scene","class":")";
    auto at = line.find(scene);
    if (at == std::string::npos) continue;
    std::string label = line.substr(at + scene.size());
    label = label.substr(0, label.find('"'));
    // The selection scene shares the jobs' prefix but is no job, so it must be left out for the
    // lists to match.
    if (label.starts_with("GamePlayScene") && label != "GamePlaySceneSelection")
      played.push_back(label);
  }
  EXPECT_EQ(errors, 0);
  EXPECT_EQ(played, jobs);
  std::ifstream index(dir / "shots" / "index.html");
  std::string html((std::istreambuf_iterator<char>(index)), {});
  for (const char* stage : {"main-menu", "selection", "GamePlaySceneCleaning-1-dustbin",
                            "GamePlaySceneCleaning-6-petrol", "GamePlaySceneShopping-girl-1"})
    EXPECT_NE(html.find(stage), std::string::npos) << stage;
  for (auto& job : jobs)
    EXPECT_TRUE(html.find(job + "-popup") != std::string::npos ||
                html.find(job + "-end") != std::string::npos)
        << job << " played to its end";
  if (jobs.back() == "GamePlaySceneTrackFinding") {
    EXPECT_NE(html.find("GamePlaySceneTrackFinding-popup"), std::string::npos);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
