// Answers of the Java side arriving on several threads while the engine's thread steps and
// reads the keys, as the selection scene's polling does.
#include <atomic>
#include <mutex>
#include <thread>

#include "bridge/java_link.h"
#include "tests/support/bridge_fixture.h"

namespace {
using testing_support::answer;

// Four threads push answers into the bridge while the test's own thread polls the store and steps
// the director. A shared counter tells the poller when the last thread is done. After the joins it
// checks the keys set, the height left and the messages sent back.
class BridgeThreads : public testing_support::EngineTest {};

TEST_F(BridgeThreads, AnswersFromFourThreadsAllLand) {
  std::mutex sent_mutex;
  std::vector<std::string> sent;
  bridge::set_java_receiver([&](const std::string& text) {
    std::lock_guard lock(sent_mutex);
    sent.push_back(text);
  });
  constexpr int kRounds = 200;
  const int groups[4] = {10, 20, 30, 0};
  std::atomic<int> running{4};
  std::vector<std::thread> threads;
  for (int group : groups) {
    threads.emplace_back([group, &running] {
      for (int round = 0; round < kRounds; ++round) {
        // Group 20 sends 23 in round 7, so each non-zero group covers its four codes many times;
        // group 0 alternates between 0 and 5.
        int code = group == 0 ? (round % 2 ? 5 : 0) : group + round % 4;
        bridge::receive_from_java(answer("returnFromUnity", std::to_string(code)));
        bridge::receive_from_java(answer("returnFromBanner", std::to_string(90 + group)));
      }
      running--;
    });
  }
  auto& store = engine().store();
  int polls = 0;
  while (running > 0) {
    store.get_bool("video10Viewed", false);
    store.get_bool("video33Viewed", false);
    store.get_int("adData", 0);
    director().step();  // flushes the store to its file
    ++polls;
  }
  for (auto& t : threads) t.join();
  // The receiver refers to this test's locals, so it is removed before they go, and after the
  // joins, when no thread can still deliver an answer.
  bridge::set_java_receiver(nullptr);

  for (int group : {10, 20, 30}) {
    for (int code = group; code <= group + 3; ++code) {
      EXPECT_TRUE(store.get_bool("video" + std::to_string(code) + "Viewed", false)) << code;
    }
  }
  EXPECT_TRUE(store.get_bool("scaleY", false));
  int height = store.get_int("adData", 0);
  EXPECT_TRUE(height == 90 || height == 100 || height == 110 || height == 120) << height;
  // Each round delivers two answers but expects one message back: 4 threads x 200 rounds = 800.
  EXPECT_EQ(sent.size(), 4u * kRounds);
  for (auto& text : sent) EXPECT_EQ(text, R"({"calling_method_name":"hideAd"})");
  EXPECT_GT(polls, 0);
}

}  // namespace
