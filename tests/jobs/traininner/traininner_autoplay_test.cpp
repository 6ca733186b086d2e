// The built-in player of the train-interior job, headless on the built asset tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/offscreen_frame.h"
#include "host/autoplay.h"
#include "tests/jobs/traininner/traininner_fixture.h"

namespace {

using testing_support::TrainInnerTest;

TEST_F(TrainInnerTest, TheBuiltInPlayerPlaysEveryStationToThePopupWithAScreenshotOfEach) {
  eng::install_frame_writer(engine());
  host::Session session(engine(), data_ / "shots");
  int frames = 0;
  {
    host::Autoplay player(session, false);
    while (player.before_frame() && frames < 30 * 300) session.frame(), ++frames;
  }
  EXPECT_TRUE(events("error").empty()) << events("error").front().str("text");
  EXPECT_NE(time_of("effect", "path", "sounds/completion-sound-1.mp3"), -1);
  EXPECT_EQ(events("scene").size(), 1u) << "still in the job, under its popup";
  // A colour is chosen before the tick, and a wrong key flies back before the right one.
  double painted = time_of("effect", "path", "sounds/DragWheel/0.mp3");
  if (painted < 0) painted = time_of("effect", "path", "sounds/DragWheel/1.mp3");
  EXPECT_GT(painted, 0);
  EXPECT_LT(painted - 0.5, time_of("anim", "name", "gridOut")) << "its sound follows in 0.5 s";
  EXPECT_EQ(count("anim", "name", "KeyEmpty"), 2u);
  EXPECT_EQ(count("anim", "name", "KeyInsert"), 1u);
  EXPECT_EQ(job_->steeringWheel->image(), "stairing/4.png");
  int shots = 0;
  for (auto& f : std::filesystem::directory_iterator(data_ / "shots"))
    shots += f.path().extension() == ".png";
  EXPECT_EQ(shots, 8);  // six stations, the colours and the popup
}

}  // namespace
