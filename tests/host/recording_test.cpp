// A play in the window (on the display there is, or SDL's offscreen driver without one),
// recorded with --record, then replayed headless: the same trace at the same times.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/fixture.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> lines_of(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

std::string text_of(const fs::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), {}};
}

// What the game did, without the touches that only echo the script's input.
std::vector<std::string> game_events(const std::vector<std::string>& trace) {
  std::vector<std::string> out;
  for (auto& line : trace)
    if (line.find(R"("ev":"touch")") == std::string::npos) out.push_back(line);
  return out;
}

class Recording : public ::testing::Test {
 protected:
  ~Recording() override { fs::remove_all(dir_); }

  int station(const std::string& env, const std::string& args, const std::string& name) {
    std::string cmd = env + " " + STATION_BINARY + " " + args + " --data " +
                      (dir_ / (name + "-data")).string() + " 2>" +
                      (dir_ / (name + ".err")).string();
    return WEXITSTATUS(std::system(cmd.c_str()));
  }
  // Replays `script` headless with no Java side; its trace.
  std::vector<std::string> replay(const std::vector<std::string>& script, const std::string& name) {
    std::ofstream(dir_ / (name + ".txt")) << [&] {
      std::string all;
      for (auto& l : script) all += l + "\n";
      return all;
    }();
    auto trace = dir_ / (name + ".jsonl");
    EXPECT_EQ(station("",
                      "--headless --java-side none --script " + (dir_ / (name + ".txt")).string() +
                          " --trace " + trace.string(),
                      name),
              0)
        << text_of(dir_ / (name + ".err"));
    return lines_of(trace);
  }

  fs::path dir_ = testing_support::make_temp_dir();
};

TEST_F(Recording, APlayInTheWindowReplaysHeadlessWithTheSameTrace) {
  std::string env = std::string(std::getenv("DISPLAY") ? "" : "SDL_VIDEODRIVER=offscreen ") +
                    "SDL_AUDIODRIVER=dummy";
  auto recording = dir_ / "recording.txt";
  ASSERT_EQ(station(env,
                    std::string("--java-side auto --script ") + STATION_TEST_DATA +
                        "/window_play.txt --record " + recording.string() + " --trace " +
                        (dir_ / "window.jsonl").string(),
                    "window"),
            0)
      << text_of(dir_ / "window.err");
  ASSERT_EQ(text_of(dir_ / "window.err").find("running headless"), std::string::npos)
      << "the play ran in a window";
  auto played = lines_of(dir_ / "window.jsonl");
  auto script = lines_of(recording);
  // The play had what the recorder must keep: the stand-in's answer from its own thread,
  // the lifecycle, moves, and a tap the game answers after them.
  auto find = [&](const std::string& prefix) {
    for (size_t i = 0; i < script.size(); ++i)
      if (script[i].starts_with(prefix)) return i;
    return script.size();
  };
  size_t java = find("java "), moves = std::count_if(script.begin(), script.end(),
                                                     [](auto&l) { return l.starts_with("move "); });
  ASSERT_LT(java, script.size());
  ASSERT_LT(find("background"), script.size());
  ASSERT_GT(moves, 10u);

  EXPECT_EQ(replay(script, "replay"), played);

  // Each input the recording keeps changes what the game does when it is left out: without a
  // move or a wait, what follows comes at another step.
  size_t last_move = script.size() - 1;
  while (!script[last_move].starts_with("move ")) --last_move;
  size_t wait_after_java = java + 1;
  ASSERT_TRUE(script[wait_after_java].starts_with("wait "));
  struct {
    const char* name;
    size_t line;
  } dropped[] = {
      {"a move", last_move - 5},
      {"a wait", wait_after_java},
      {"the Java side's answer", java},
  };
  for (auto& d : dropped) {
    SCOPED_TRACE(d.name);
    auto shorter = script;
    shorter.erase(shorter.begin() + long(d.line));
    EXPECT_NE(game_events(replay(shorter, "dropped")), game_events(played));
  }
}

}  // namespace
