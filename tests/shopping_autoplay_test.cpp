// The built-in player of the shopping job, headless on the built asset tree.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/offscreen_frame.h"
#include "host/autoplay_shopping.h"
#include "jobs/shopping/shopping_scene.h"
#include "tests/game_fixture.h"

namespace {

class ShoppingAutoplayTest : public testing_support::GameTest {};

TEST_F(ShoppingAutoplayTest, PlaysTheWholeJobToItsPopupWithAScreenshotOfEveryRequest) {
  eng::install_frame_writer(engine());
  host::Session session{.engine = engine(),
                        .shots = data_ / "shots",
                        .java = {},
                        .before_step = {},
                        .to_background = {},
                        .to_foreground = {},
                        .window_overlay = {}};
  start(GamePlaySceneShopping::createScene());
  auto player = host::shopping_player(session);
  // The frame cap only keeps a stuck player from looping for ever; the tighter limit checked below
  // is half of it, 6000 frames, or 200 seconds at 30 frames each.
  int frames = 0;
  while (player() && frames < 30 * 400) session.frame(), ++frames;

  // The message is built only when the expectation fails, so front() is never called on an empty
  // list.
  EXPECT_TRUE(events("error").empty()) << events("error").front().str("text");
  // time_of gives -1 when no such event was traced, so any other value means the sound was
  // started.
  EXPECT_NE(time_of("effect", "path", "sounds/completion-sound-1.mp3"), -1);
  EXPECT_EQ(events("scene").size(), 1u) << "still in the job, under its popup";
  EXPECT_LT(frames, 30 * 200);
  for (const char* who : {"girl", "boy"})
    for (int n = 1; n <= GamePlaySceneShopping::kItems; ++n) {
      // Names run from shopping-girl-1.png up to kItems, then the same for the boy.
      auto shot =
          data_ / "shots" / ("shopping-" + std::string(who) + "-" + std::to_string(n) + ".png");
      EXPECT_TRUE(std::filesystem::exists(shot)) << shot;
    }
  EXPECT_TRUE(std::filesystem::exists(data_ / "shots" / "shopping-popup.png"));
}

}  // namespace
