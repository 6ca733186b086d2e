// The built-in player of the repairing job, headless on the built asset tree: every stage,
// every category on both pages, a photo that the desktop stand-in saves into the gallery;
// with the photo written within its step, or as the window writes it, later.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "engine/offscreen_frame.h"
#include "engine/sprite.h"
#include "host/autoplay.h"
#include "host/java_standin.h"
#include "jobs/repairing/repairing_scene.h"
#include "tests/support/game_fixture.h"

namespace {

class RepairingAutoplayTest : public testing_support::GameTest,
                              public ::testing::WithParamInterface<eng::FrameWrites> {
 protected:
  std::shared_ptr<eng::OffscreenFrame> frames_ = eng::install_frame_writer(engine(), GetParam());
  host::Session session_{engine(), data_ / "shots"};
};

INSTANTIATE_TEST_SUITE_P(AtOnceAndQueued, RepairingAutoplayTest,
                         ::testing::Values(eng::FrameWrites::at_once, eng::FrameWrites::queued));

TEST_P(RepairingAutoplayTest, PlaysTheWholeJobDecoratesItAndSavesAPhotoIntoTheGallery) {
  host::JavaStandin java(session_, host::JavaStandin::Clock::game,
                         host::JavaStandin::Adverts::shown);
  start(GamePlaySceneRepairing::createScene());
  auto* job = dynamic_cast<GamePlaySceneRepairing*>(director().scene()->children()[0].get());
  ASSERT_NE(job, nullptr);
  host::Autoplay player(session_, false);
  int frames = 0;
  while (player.before_frame() && frames < 30 * 400) {
    // While the camera is away, frames come at a pace the photo's writing can keep up with,
    // a little as the window's do.
    if (GetParam() == eng::FrameWrites::queued && !job->cameraButton->visible())
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    session_.frame(), ++frames;
  }
  EXPECT_LT(frames, 30 * 200);
  EXPECT_TRUE(events("error").empty()) << events("error").front().str("text");
  EXPECT_EQ(events("scene").size(), 1u) << "still in the job";
  for (int k = 0; k < GamePlaySceneRepairing::categoryCount; ++k) {
    EXPECT_TRUE(job->decoTargets[k]->visible()) << k;
    EXPECT_EQ(job->decoTargets[k]->image().rfind(job->categoryFolder[k], 0), 0u) << k;
  }
  EXPECT_EQ(job->crack->opacity(), 0);
  EXPECT_TRUE(std::filesystem::exists(data_ / "gallery" / "photo-1.png"));
  frames_->finish_writes();
  std::set<std::string> shots;
  for (auto& f : std::filesystem::directory_iterator(data_ / "shots"))
    shots.insert(f.path().stem().string());
  for (const char* stage : {"1-battery", "battery-panel", "2-paint", "painting", "3-light",
                            "light-panel", "4-flag", "choosing", "decorated", "snapshot", "end"}) {
    bool found = false;
    for (auto& s : shots) found |= s.ends_with(std::string("GamePlaySceneRepairing-") + stage);
    EXPECT_TRUE(found) << stage;
  }
}

}  // namespace
