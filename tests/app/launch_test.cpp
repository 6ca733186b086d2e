/*
 * Launches the whole app on a test engine and checks what its start leaves in the trace and the
 * store: keys, messages, scenes and volumes, with their times. The fixture's constructor does the
 * launch, so each test begins at time 0 with the policy scene already created and moves the clock
 * on with seconds(). The expected times build on one another: the splash is created at 0.4 s, has
 * entered at 0.9 s and has filled its bar at 7.0 s.
 */
#include <gtest/gtest.h>

#include "app/station_app.h"
#include "bridge/java_link.h"
#include "engine/sprite.h"
#include "tests/support/fixture.h"

namespace {

class LaunchTest : public testing_support::EngineTest {
 protected:
  LaunchTest() { StationApp::create().launch(); }
  // A derived destructor runs before its base's, so the director is shut down while the fixture's
  // engine still exists.
  ~LaunchTest() override { director().shutdown(); }
  // "key" and "send" events as text, in order.
  std::vector<std::string> writes_and_sends(double until) const {
    // The events are taken to be in time order, so the first one later than `until` ends the
    // search. With `until` at 0 only the launch itself is left.
    std::vector<std::string> out;
    for (auto& e : trace_) {
      if (e.t > until) break;
      if (e.ev == "key") {
        // A key event holds a bool, an integer or a string. The first two are turned into text, so
        // that the integer 0 of adData reads "adData=0"; any other type would make the last
        // std::get throw.
        auto& v = e.fields.at("value");
        std::string value = std::holds_alternative<bool>(v) ? (std::get<bool>(v) ? "true" : "false")
                            : std::holds_alternative<int64_t>(v)
                                ? std::to_string(std::get<int64_t>(v))
                                : std::get<std::string>(v);
        out.push_back(e.str("key") + "=" + value);
      } else if (e.ev == "send") {
        out.push_back("send " + e.str("text"));
      }
    }
    return out;
  }
  eng::Node* splash_layer() const {
    auto* scene = engine_->director().scene();
    // EXPECT and not ASSERT, because the fatal form can be used only in functions that return
    // void.
    EXPECT_EQ(scene->label(), "Splash");
    return scene->children().front().get();
  }
};

TEST_F(LaunchTest, WritesItsKeysAroundThePolicyScenesOwnAndAsksForTheBanner) {
  // The whole sequence is compared, so order and repeats count: touchState is expected twice
  // because the policy scene writes it twice.
  EXPECT_EQ(writes_and_sends(0), (std::vector<std::string>{
                                     "justOnce=true",
                                     // the policy scene, created in the middle of the launch
                                     "touchState=true",
                                     "scaleY=false",
                                     "adData=0",
                                     "soundState=true",
                                     "effectState=true",
                                     "firstStart=true",
                                     "touchState=true",
                                     "bannerAllowed=false",
                                     "useCase=2",
                                     "load=5",
                                     "show=1",
                                     // the rest of the launch
                                     "isAdLoaded=false",
                                     "unityAdLoaded=false",
                                     R"(send {"calling_method_name":"loadAdMobBanner"})",
                                     "selectionCheck=false",
                                     "Check1=false",
                                     "Check2=false",
                                     "Check3=false",
                                     "Check4=false",
                                     "video10Viewed=false",
                                     "video20Viewed=false",
                                     "video30Viewed=false",
                                 }));
  auto scenes = events("scene");
  ASSERT_EQ(scenes.size(), 1u);
  EXPECT_EQ(scenes[0].str("class"), "Policy");
}

TEST_F(LaunchTest, ThePolicyHandsOverToTheSplashAfterFourTenths) {
  seconds(1);
  auto scenes = events("scene");
  ASSERT_EQ(scenes.size(), 2u);
  EXPECT_EQ(scenes[1].str("class"), "Splash");
  EXPECT_NEAR(scenes[1].t, 0.4, 1e-9);
  // The second scene to enter does so 0.5 s after it was created: 0.4 + 0.5 = 0.9.
  EXPECT_NEAR(events("entered")[1].t, 0.9, 1e-9);
  // The splash resets the promotion keys and locks touches while its bar fills.
  EXPECT_EQ(engine().store().get_string("rulesMetaResponce", ""), "NULL");
  EXPECT_FALSE(engine().store().get_bool("touchState", true));
  // No banner has answered and scenes may not ask for one yet: no room, no message.
  EXPECT_FLOAT_EQ(splash_layer()->scale_y(), 1.0f);
  EXPECT_EQ(events("send").size(), 1u);  // the launch's own banner request
}

TEST_F(LaunchTest, TheSplashMakesRoomForABannerThatHasAlreadyAnswered) {
  // The answer has to come before 0.4 s, when the splash is created and decides whether to make
  // room.
  seconds(0.2);
  bridge::receive_from_java(
      R"({"calling_method_name":"returnFromBanner","calling_method_params":{"bundleid":"90"}})");
  seconds(0.2);
  auto sent = events("send");
  ASSERT_EQ(sent.size(), 3u);  // the launch's request, the answer's "hideAd", the splash's
  EXPECT_EQ(sent[2].str("text"), R"({"calling_method_name":"showAd"})");
  EXPECT_NEAR(sent[2].t, 0.4, 1e-9);
  // The layer shrinks by the banner's share of a height of 640: 90 / 640 is 0.140625, which leaves
  // a scale of 0.859375.
  EXPECT_FLOAT_EQ(splash_layer()->scale_y(), 1.0f - 90.0f / 640);
}

TEST_F(LaunchTest, AFreshInstallIsSilentUntilTheSplashTurnsTheMusicOn) {
  seconds(1);
  // The policy scene reads "soundState" before it writes it; the splash reads the new value.
  std::vector<std::pair<double, double>> volumes;
  for (auto& e : events("volume"))
    volumes.emplace_back(e.t, std::get<double>(e.fields.at("music")));
  // Pairs of time and music volume: two silent settings during the launch, then two at full volume
  // when the splash is created. The size is asserted first, so that the loop can index both lists.
  const std::vector<std::pair<double, double>> expected = {{0, 0}, {0, 0}, {0.4, 1}, {0.4, 1}};
  ASSERT_EQ(volumes.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(volumes[i].first, expected[i].first, 1e-9) << i;
    EXPECT_EQ(volumes[i].second, expected[i].second) << i;
  }
}

TEST_F(LaunchTest, TheSplashBarTakesSixtySevenStepsAndSixPointSixSeconds) {
  seconds(0.4);
  // The cast gives null when the node is missing or of another type, and the assertion then ends
  // the test before the bar is used.
  auto* bar = dynamic_cast<eng::LoadingBar*>(director().scene()->find("LoadingBar_0"));
  ASSERT_NE(bar, nullptr);
  EXPECT_FLOAT_EQ(bar->percent(), 1.5f);  // the first step, made when the splash is created
  // At 6.9 s the bar has made 66 steps of 1.5, which is 99. One more would be 100.5, but the bar
  // is expected to read exactly 100.
  seconds(6.5);
  EXPECT_FLOAT_EQ(bar->percent(), 99.0f);  // 66 steps
  EXPECT_FALSE(engine().store().get_bool("touchState", true));
  seconds(0.1);
  EXPECT_FLOAT_EQ(bar->percent(), 100.0f);  // the 67th, 6.6 s after the first
  // Touches stay locked up to the last step and are released with it. The first step falls at 0.4
  // s and 66 more follow at 0.1 s each, which gives 7.0 s.
  EXPECT_TRUE(engine().store().get_bool("touchState", false));
  auto touch = events("key");
  EXPECT_NEAR(touch.back().t, 7.0, 1e-9);
}

TEST_F(LaunchTest, BackgroundStopsEverythingAndTouchesNoKey) {
  // Counted after the launch, so that only keys written by going to the background or coming back
  // would change the number.
  size_t keys_before = events("key").size();
  StationApp::current()->toBackground();
  seconds(5);
  // No frame has run in five seconds, nor during the launch before them. After the return, one
  // second is enough for the policy's 0.4 s to pass and the splash to appear.
  EXPECT_EQ(director().frames(), 0);
  StationApp::current()->toForeground();
  EXPECT_EQ(events("key").size(), keys_before);
  seconds(1);
  EXPECT_EQ(events("scene").back().str("class"), "Splash");
}

}  // namespace
