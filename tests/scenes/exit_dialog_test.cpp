// The exit dialog that the main menu's promotion panel opens on the back key.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "scenes/main_menu.h"
#include "tests/support/game_fixture.h"

namespace {

const char* const kHideAd = R"({"calling_method_name":"hideAd"})";
const char* const kShowAd = R"({"calling_method_name":"showAd"})";

class ExitDialogTest : public testing_support::GameTest {
 protected:
  ExitDialogTest() {
    start(MainMenu::createScene());
    seconds(1);
  }
  bool key(const char* name, bool fallback) { return engine().store().get_bool(name, fallback); }
  void back() {
    engine().touches().back_key();
    steps(1);
  }
};

TEST_F(ExitDialogTest, BackOpensItAndStayClosesIt) {
  struct Case {
    const char* how;
    bool back_key;
  } cases[] = {{"the stay button", false}, {"the back key", true}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.how);
    back();
    ASSERT_NE(node("exitPanel"), nullptr);
    EXPECT_EQ(sent().back(), kHideAd);
    EXPECT_TRUE(key("isAdShowing", false));
    EXPECT_FALSE(key("touchState", true));
    // The menu behind takes no touch while the dialog is shown.
    tap({480, 390});
    EXPECT_EQ(time_of("scene", "class", "GamePlaySceneSelection"), -1);

    if (c.back_key)
      back();
    else
      tap(center_of("stayBtn"));
    EXPECT_EQ(node("exitPanel"), nullptr);
    EXPECT_EQ(sent().back(), kShowAd);
    EXPECT_FALSE(key("isAdShowing", true));
    EXPECT_TRUE(key("touchState", false));
    EXPECT_FALSE(engine().quit_requested());
  }
  // The menu plays again.
  tap(center_of("playBtn"));
  seconds(2);
  EXPECT_NE(time_of("scene", "class", "GamePlaySceneSelection"), -1);
}

TEST_F(ExitDialogTest, TheBackKeyTogglesOneDialogNeverTwo) {
  back();
  engine().touches().back_key();  // the dialog's own back key: stay
  engine().touches().back_key();  // in the same frame, the panel's again: a new dialog
  steps(1);
  back();
  size_t hides = 0, shows = 0;
  for (auto& e : sent()) hides += e == kHideAd, shows += e == kShowAd;
  EXPECT_EQ(hides, 3u);  // the menu's own when entered, then two dialogs
  EXPECT_EQ(shows, 2u);
  EXPECT_EQ(node("exitPanel"), nullptr);
}

TEST_F(ExitDialogTest, QuitAsksTheHostToEndTheApplication) {
  back();
  tap(center_of("quitBtn"));
  EXPECT_TRUE(engine().quit_requested());
}

TEST(ExitDialogRun, TheHeadlessHostEndsTheRunWhenTheGameQuits) {
  auto dir = testing_support::make_temp_dir();
  std::ofstream(dir / "script.txt") << "until scene MainMenu\nback\ntap @quitBtn\nwait 60\n";
  std::string cmd = std::string(STATION_BINARY) + " --headless --java-side none --script " +
                    (dir / "script.txt").string() + " --trace " + (dir / "trace.txt").string() +
                    " --data " + (dir / "data").string() + " 2>/dev/null";
  int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::ifstream trace(dir / "trace.txt");
  std::string line, last;
  while (std::getline(trace, line)) last = line;
  // The last event is the quit tap's, 7.5 s into the run, not a minute later.
  double t = std::stod(last.substr(last.find(':') + 1));
  EXPECT_LT(t, 8.0) << last;
  std::filesystem::remove_all(dir);
}

}  // namespace
