/*
 * Runs the station binary as a separate process and judges it by its exit status and the files it
 * leaves behind. The first test follows the trace of one full run and looks for its stages in the
 * gallery's index; the second compares the galleries of two runs with equal seeds and checks that
 * a run without --shots leaves no files. Each test works in a temporary directory of its own and
 * removes it at the end.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "tests/fixture.h"
#include "tests/pixels.h"

namespace {

namespace fs = std::filesystem;

// Every file below `dir` (by its path relative to it) with its bytes.
std::map<std::string, std::string> files_in(const fs::path& dir) {
  // A map keeps its paths sorted, so two trees compare equal whatever order the file system lists
  // them in.
  std::map<std::string, std::string> files;
  for (auto& entry : fs::recursive_directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    // The index creates the entry even for an empty file, so such a file still counts in a
    // comparison.
    files[fs::relative(entry.path(), dir).string()].assign(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

// The built-in player through the whole game as `station --headless --autoplay` runs it.
TEST(Autoplay, PlaysEveryJobToItsPopupWithScreenshotsAndNoError) {
  auto dir = testing_support::make_temp_dir();
  std::string cmd = std::string(STATION_BINARY) + " --headless --autoplay --shots " +
                    (dir / "shots").string() + " --trace " + (dir / "t.jsonl").string() + " 2>" +
                    (dir / "err.txt").string();
  // std::system returns a wait status and not the exit code, which WEXITSTATUS takes out of it.
  // The assertion stops the test here, since the files read below may be incomplete after a failed
  // run.
  ASSERT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 0);
  std::ifstream trace(dir / "t.jsonl");
  int errors = 0, popups = 0;
  bool cleaning = false;
  for (std::string line; std::getline(trace, line);) {
    // The lines are searched as plain text, so the trace must write its fields in just this form,
    // without spaces. ADD_FAILURE does not end the test, so every error line is reported.
    if (line.find("\"ev\":\"error\"") != std::string::npos) {
      ++errors;
      ADD_FAILURE() << line;
    }
    if (line.find(R"("ev":"scene","class":"GamePlaySceneCleaning")") != std::string::npos)
      cleaning = true;
    // The completion sound stands for a popup: each line that names it counts as one.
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

// Two runs with the same seed write the same gallery, byte for byte, every picture whole when
// station has exited; a run without --shots writes nothing where it was started.
TEST(Autoplay, GalleryIsTheSameEveryRunAndAbsentWithoutShots) {
  auto dir = testing_support::make_temp_dir();
  // The directories must exist before the runs, because each command starts with a cd into its
  // own.
  for (const char* run : {"a", "b", "bare"}) fs::create_directories(dir / run);
  auto play = [&](const std::string& run, const std::string& flags) {
    // The cd makes the relative name "gallery" land in the run's own directory, so STATION_BINARY
    // must be a path that still holds from there. If the cd fails, && skips the run and the status
    // is not 0.
    std::string cmd = "cd " + (dir / run).string() + " && " + STATION_BINARY +
                      " --headless --autoplay --seed 7 " + flags + " 2>/dev/null";
    return WEXITSTATUS(std::system(cmd.c_str()));
  };
  ASSERT_EQ(play("a", "--shots gallery"), 0);
  ASSERT_EQ(play("b", "--shots gallery"), 0);
  ASSERT_EQ(play("bare", ""), 0);
  auto a = files_in(dir / "a"), b = files_in(dir / "b");
  // Two empty galleries would also be equal, so the comparison means something only with files in
  // them.
  EXPECT_GT(a.size(), 10u);
  // Written as EXPECT_TRUE so that a difference doesn't print the bytes of whole pictures, as
  // EXPECT_EQ would.
  EXPECT_TRUE(a == b) << "the two galleries differ";
  for (auto& [name, bytes] : a) {
    // Only the pictures of the first run are opened, since the second run's were just compared
    // with them byte for byte.
    if (fs::path(name).extension() != ".png") continue;
    testing_support::Picture picture(dir / "a" / name);
    EXPECT_EQ(picture.width(), 960) << name;
    EXPECT_EQ(picture.height(), 640) << name;
  }
  EXPECT_TRUE(files_in(dir / "bare").empty());
  fs::remove_all(dir);
}

}  // namespace
