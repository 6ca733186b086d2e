// The recorder while the stand-in answers from its own thread and the engine's thread steps
// and touches: the answer is written at the step it landed between.
#include <chrono>
#include <fstream>
#include <thread>

#include "bridge/ndk_helper.h"
#include "host/java_standin.h"
#include "host/recorder.h"
#include "tests/support/fixture.h"

namespace {

class RecorderThreads : public testing_support::EngineTest {};

TEST_F(RecorderThreads, AnAnswerFromAnotherThreadIsWrittenBetweenTheStepsAroundIt) {
  host::Session session(engine(), data_ / "shots");
  auto file = data_ / "recording.txt";
  std::string script;
  {
    host::Recorder recorder(session, file.string());
    ASSERT_TRUE(recorder.ok());
    host::JavaStandin standin(session, host::JavaStandin::Clock::wall,
                              host::JavaStandin::Adverts::shown);
    bridge::SendMessageWithParams("loadAdMobBanner");
    auto start = std::chrono::steady_clock::now();
    auto& store = engine().store();
    while (!store.get_bool("scaleY", false) &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
      // One touch move before each frame gives every step a line of its own, which is what makes
      // the count of moves comparable with the steps.
      engine().touches().move({1, 2});
      session.frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(store.get_bool("scaleY", false));
  }
  std::ifstream in(file);
  int moves = 0;
  bool answered = false;
  for (std::string line; std::getline(in, line);) {
    EXPECT_FALSE(line.starts_with("wait")) << "a move a step leaves no steps to wait: " << line;
    if (line == "move 1,2") ++moves;
    if (line.starts_with("java ")) {
      answered = true;
      EXPECT_NE(line.find("returnFromBanner"), std::string::npos) << line;
    }
  }
  EXPECT_TRUE(answered);
  EXPECT_EQ(moves, session.steps());
}

}  // namespace
