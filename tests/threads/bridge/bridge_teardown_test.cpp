// Answers of the Java side keep arriving on other threads while the engine is torn down and
// made again: each is written to the keys or dropped with its error line, never used on an
// engine that is going away.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bridge/java_link.h"
#include "engine/engine.h"
#include "tests/support/bridge_fixture.h"

namespace {
using testing_support::answer;

TEST(BridgeTeardown, AnswersWhileTheEngineIsDestroyedAreWrittenOrDropped) {
  auto dir = testing_support::make_temp_dir();
  bridge::set_java_receiver([](const std::string&) {});
  testing::internal::CaptureStderr();
  constexpr int kRounds = 20, kThreads = 4, kAfter = 3;
  for (int round = 0; round < kRounds; ++round) {
    auto engine = std::make_unique<eng::Engine>(eng::Engine::Options{dir, dir, 1, nullptr});
    std::atomic<bool> gone{false};
    std::atomic<int> answered{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&, t] {
        bool answered_once = false;
        for (int after = 0; after < kAfter;) {
          if (gone) ++after;
          bridge::receive_from_java(answer("returnFromUnity", std::to_string(10 + t)));
          bridge::receive_from_java(answer("returnFromBanner", "90"));
          if (after == 0 && !answered_once) ++answered, answered_once = true;
        }
      });
    }
    while (answered < kThreads) engine->director().step();
    engine.reset();
    gone = true;
    for (auto& t : threads) t.join();
  }
  std::string err = testing::internal::GetCapturedStderr();
  bridge::set_java_receiver(nullptr);

  const std::string dropped =
      "station: message from the Java side while no game is running; dropped\n";
  size_t lines = 0;
  for (size_t at = 0; at < err.size(); at += dropped.size(), ++lines)
    ASSERT_EQ(err.compare(at, dropped.size(), dropped), 0) << err.substr(at, 200);
  EXPECT_GE(lines, size_t{kRounds * kThreads * kAfter * 2});

  // What was written before each teardown reached the file.
  eng::Engine engine(eng::Engine::Options{dir, dir, 1, nullptr});
  for (int t = 0; t < kThreads; ++t)
    EXPECT_TRUE(engine.store().get_bool("video" + std::to_string(10 + t) + "Viewed", false)) << t;
  EXPECT_EQ(engine.store().get_int("adData", 0), 90);
  std::filesystem::remove_all(dir);
}

}  // namespace
