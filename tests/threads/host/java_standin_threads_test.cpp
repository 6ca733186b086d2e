// The stand-in on the wall clock answers from a thread of its own while the engine's thread
// steps and polls the keys, as a window runs.
#include <chrono>
#include <thread>

#include "bridge/ndk_helper.h"
#include "host/java_standin.h"
#include "tests/support/fixture.h"

namespace {

class JavaStandinWallClock : public testing_support::EngineTest {};

TEST_F(JavaStandinWallClock, BannerAnswerArrivesFromAnotherThreadAfterASecond) {
  host::Session session(engine(), data_ / "shots");
  host::JavaStandin standin(session, host::JavaStandin::Clock::wall,
                            host::JavaStandin::Adverts::shown);
  EXPECT_TRUE(session.before_step.empty());
  auto start = std::chrono::steady_clock::now();
  bridge::SendMessageWithParams("showAd");
  bridge::SendMessageWithParams("loadAdMobBanner");
  auto& store = engine().store();
  while (!store.get_bool("scaleY", false) &&
         std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
    session.frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_TRUE(store.get_bool("scaleY", false));
  EXPECT_GE(waited, 0.99);
  EXPECT_EQ(store.get_int("adData", 0), 90);
  // "hideAd" went back to the stand-in on its own thread.
  for (int i = 0; i < 200 && standin.banner_shown(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_FALSE(standin.banner_shown());
}

}  // namespace
