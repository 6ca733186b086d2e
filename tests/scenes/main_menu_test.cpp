// The main menu on the built asset tree: its introduction, play, the store link and the title.
#include "scenes/main_menu.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "tests/support/game_fixture.h"

namespace {

// Compared as a whole string with the url event, so any change to the query fails the tests.
const char* const kStore = "market://search?q=pub:Marrowfen";

class MainMenuTest : public testing_support::GameTest {
 protected:
  // The menu is the scene's first child and must be fetched before the scene is moved into start.
  // The pointer is borrowed and stays good while that scene lives.
  MainMenuTest() {
    auto scene = MainMenu::createScene();
    menu = dynamic_cast<MainMenu*>(scene->children().front().get());
    start(std::move(scene));
  }
  // "anim" and "effect" events once the menu runs, before `until`, as "T what".
  std::vector<std::string> introduction(double until = 60) const {
    std::vector<std::string> out;
    bool running = false;
    for (auto& e : trace_) {
      // Events logged while the menu is being built come before the first scene event and are
      // skipped; the scene event itself switches collecting on.
      running = running || e.ev == "scene";
      if (!running || e.t >= until) continue;
      std::string what;
      if (e.ev == "anim")
        what = e.str("file") + " " + e.str("node") + " " + e.str("name") +
               (std::get<bool>(e.fields.at("loop")) ? " loop" : "");
      else if (e.ev == "effect")
        what = "effect " + e.str("path");
      else
        continue;
      char t[16];
      // Two decimals hide rounding in the frame clock: a time of 11.4 gives "11.40 ". snprintf
      // cuts a longer text off instead of writing past the buffer.
      std::snprintf(t, sizeof t, "%.2f ", e.t);
      out.push_back(t + what);
    }
    return out;
  }
  // Counts over the whole trace, including what was logged before the menu ran, unless the test
  // has cleared it.
  size_t count(const std::string& ev, const std::string& field, const std::string& value) const {
    size_t n = 0;
    for (auto& e : trace_) n += e.ev == ev && e.str(field) == value;
    return n;
  }
  // The play button is pressed; returns the time of the press.
  double press_play() {
    // Read before the tap, so that any frames the tap runs are not taken off the measured delay.
    double t = director().time();
    tap(center_of("playBtn"));
    return t;
  }
  MainMenu* menu = nullptr;
};

// The title is armed with the last step at 11.40 s, so the checks at 11.3 s and 11.5 s lie on
// either side of it. The looping animations of button, store link and title begin 2 s after their
// entrance at 9.40 s.
TEST_F(MainMenuTest, TheIntroductionPlaysInTimeOrderAndArmsTheTitleAtItsEnd) {
  seconds(11.3);
  EXPECT_FALSE(menu->titleArmed);
  seconds(0.2);
  EXPECT_TRUE(menu->titleArmed);
  EXPECT_EQ(introduction(), (std::vector<std::string>{
                                "0.00 MainGirl.csb Girl MainAni0",
                                "1.00 MainGirl.csb Girl TrainAni",
                                "1.50 mainMenu.csb mainMenu TrainComing0",
                                "1.50 effect sounds/train-sound.mp3",
                                "4.50 mainMenu.csb mainMenu GirlMove",
                                "5.00 MainGirl.csb Girl TrainAni",
                                "5.50 mainMenu.csb mainMenu TrainComing1",
                                "5.50 effect sounds/train-sound.mp3",
                                "8.50 mainMenu.csb mainMenu TrainAni loop",
                                "9.00 effect sounds/welcome.mp3",
                                "9.40 MainmoreFun.csb moreFun inComing",
                                "9.40 Maintitle.csb title inComing",
                                "9.40 MainplayBtn.csb playBtn inComing",
                                "11.40 MainplayBtn.csb playBtn ani loop",
                                "11.40 MainmoreFun.csb moreFun ani loop",
                                "11.40 Maintitle.csb title ani loop",
                                "11.40 MainGirl.csb Girl MainAni loop",
                            }));
  // Every file has what it was asked for, and every node was found.
  EXPECT_TRUE(events("error").empty()) << events("error").front().str("text");
}

// Each fallback differs from the expected value, so a key that was never written fails the check
// instead of passing by default.
TEST_F(MainMenuTest, EnteringSetsTheKeysAndHidesTheBanner) {
  auto& store = engine().store();
  EXPECT_TRUE(store.get_bool("bannerAllowed", false));
  EXPECT_EQ(store.get_int("HandPointerPosition", -1), 0);
  EXPECT_FALSE(store.get_bool("isAdShowing", true));
  EXPECT_TRUE(store.get_bool("isOnMain", false));
  auto s = sent();
  // Must stop the test on failure, since the two messages are read by index next.
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0], R"({"calling_method_name":"hideAd"})");
  EXPECT_EQ(
      s[1],
      R"({"calling_method_name":"loadAdMobBanner","calling_method_params":{"bundleid":"loadADMob"}})");
}

TEST_F(MainMenuTest, PlayDuringTheIntroductionStopsItAndReachesTheSelection) {
  seconds(2);
  double pressed = press_play();
  EXPECT_TRUE(menu->leaving);
  // Copied straight after the press, so messages sent during the following four seconds can't
  // shift the last three entries checked below.
  auto s = sent();
  seconds(4);
  // Nothing of the introduction after the press, nor before the selection takes over.
  auto intro = introduction(pressed + 1.5);
  // The press comes at 2 s and the window closes at 3.5 s, when the selection takes over. The
  // button's exit being the last entry means that nothing else of the introduction started in
  // between.
  EXPECT_EQ(intro.back(), "2.00 MainplayBtn.csb playBtn outGoing");
  for (auto& line : intro) EXPECT_EQ(line.find("GirlMove"), std::string::npos) << line;
  ASSERT_GE(s.size(), 3u);
  EXPECT_EQ(
      s[s.size() - 3],
      R"({"calling_method_name":"loadAdMobBanner","calling_method_params":{"bundleid":"loadADMob"}})");
  EXPECT_EQ(s[s.size() - 2], R"({"calling_method_name":"showAd"})");
  EXPECT_EQ(s[s.size() - 1], R"({"calling_method_name":"requestAdMobInterstitial"})");
  EXPECT_FALSE(engine().store().get_bool("firstLoad", true));
  EXPECT_FALSE(engine().store().get_bool("isOnMain", true));
  EXPECT_EQ(count("particle", "node", "Heart"), 2u);  // stopped when made, then the burst
  // The change may fall one frame of 1/30 s early or late; the tiny extra term keeps a difference
  // of exactly one frame from failing through rounding.
  EXPECT_NEAR(time_of("scene", "class", "GamePlaySceneSelection") - pressed, 1.5, 1.0 / 30 + 1e-9);
}

TEST_F(MainMenuTest, ASecondTouchAfterPlayDoesNothing) {
  press_play();
  // Taken after the press, so the messages of play itself belong to the baseline and a repeated
  // request would show.
  size_t sends = sent().size();
  tap(center_of("moreFun"));
  tap(center_of("playBtn"));
  EXPECT_EQ(sent().size(), sends);
  EXPECT_EQ(count("url", "url", kStore), 0u);
  // Outlasts the 1.5 s exit, so a second change of scene would have been logged by now.
  seconds(3);
  EXPECT_EQ(count("scene", "class", "GamePlaySceneSelection"), 1u);
}

// The order of the cases matters: a tap on the link alone leaves the menu in place, while the
// second case makes it leave and so has to come last.
TEST_F(MainMenuTest, MoreFunOpensTheStoreAndStartsTheGameWhenPlayIsUnderIt) {
  struct Case {
    const char* what;
    bool over_play;
  } cases[] = {{"alone", false}, {"over play", true}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Emptied for each case, so the counts below belong to one tap.
    trace_.clear();
    MainMenu* m = menu;
    // Puts the link on top of play, so a single tap hits both buttons: the store opens and the
    // game starts too.
    if (c.over_play) m->moreButton->set_position(m->playButton->position());
    tap(center_of("moreFun"));
    EXPECT_EQ(count("url", "url", kStore), 1u);
    EXPECT_EQ(m->leaving, c.over_play);
    EXPECT_EQ(count("send", "text", R"({"calling_method_name":"requestAdMobInterstitial"})"),
              c.over_play ? 1u : 0u);
  }
}

// The taps come at about 3, 12, 13 and 14.5 s. The first precedes the arming at 11.4 s, the second
// plays, the third is only 1 s later and is dropped, and the fourth is 2.5 s after the second and
// plays again.
TEST_F(MainMenuTest, TheTitleReplaysAtMostOnceEveryTwoSecondsAfterTheIntroduction) {
  auto touchani = [&] { return count("anim", "name", "touchani"); };
  seconds(3);
  tap(center_of("title"));
  EXPECT_EQ(touchani(), 0u);  // not before the introduction has ended
  seconds(9);
  tap(center_of("title"));
  seconds(1);
  tap(center_of("title"));
  EXPECT_EQ(touchani(), 1u);
  // The path is matched whole, so the introduction's "sounds/welcome.mp3" is not counted here.
  EXPECT_EQ(count("effect", "path", "welcome.mp3"), 1u);
  seconds(1.5);
  tap(center_of("title"));
  EXPECT_EQ(touchani(), 2u);
}

TEST_F(MainMenuTest, TouchesAreIgnoredWhileTheLockIsClosedOrThePanelCovers) {
  for (const char* key : {"touchState", "isAdShowing"}) {
    SCOPED_TRACE(key);
    engine().store().set_bool("touchState", true);
    engine().store().set_bool("isAdShowing", false);
    // Closes one lock at a time: touchState blocks when false, isAdShowing when true. Both are
    // first reset to their open values, so the second round doesn't pass because of the first.
    engine().store().set_bool(key, std::string(key) == "isAdShowing");
    tap(center_of("playBtn"));
    EXPECT_EQ(count("scene", "class", "GamePlaySceneSelection"), 0u);
    // An accepted press starts this animation at once, long before the scene changes, so it is the
    // prompt sign of a tap that got through.
    EXPECT_EQ(count("anim", "name", "outGoing"), 0u);
  }
}

}  // namespace
