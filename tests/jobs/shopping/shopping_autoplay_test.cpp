// The built-in player of the shopping job, headless on the built asset tree.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/offscreen_frame.h"
#include "host/autoplay.h"
#include "jobs/shopping/shopping_scene.h"
#include "tests/support/game_fixture.h"

namespace {

// Lets the built-in player run the shopping job to its end, then reads the event trace and the
// shots folder to check that it finished cleanly, in time and with its screenshots.
class ShoppingAutoplayTest : public testing_support::GameTest {};

TEST_F(ShoppingAutoplayTest, PlaysTheWholeJobToItsPopupWithAScreenshotOfEveryRequest) {
  eng::install_frame_writer(engine());
  host::Session session(engine(), data_ / "shots");
  start(GamePlaySceneShopping::createScene());
  int frames = 0;
  {
    // The inner block ends the player's life before the checks below read the trace and the
    // folder. The loop gives up after 12000 frames, 400 seconds of play at 30 frames a second.
    host::Autoplay player(session, false);
    while (player.before_frame() && frames < 30 * 400) session.frame(), ++frames;
  }
  EXPECT_TRUE(events("error").empty()) << events("error").front().str("text");
  EXPECT_NE(time_of("effect", "path", "sounds/completion-sound-1.mp3"), -1);
  EXPECT_EQ(events("scene").size(), 1u) << "still in the job, under its popup";
  EXPECT_LT(frames, 30 * 200);
  int shots = 0;
  for (auto& f : std::filesystem::directory_iterator(data_ / "shots"))
    shots += f.path().extension() == ".png";
  // With seven goods for each of two customers this makes 2 * 7 + 1 = 15.
  EXPECT_EQ(shots, 2 * GamePlaySceneShopping::kItems + 1);  // every request and the popup
  EXPECT_TRUE(std::filesystem::exists(data_ / "shots" / "index.html"));
}

}  // namespace
