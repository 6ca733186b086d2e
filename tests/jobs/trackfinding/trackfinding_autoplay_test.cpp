// The built-in player of the track-finding job, headless on the built asset tree.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/offscreen_frame.h"
#include "host/autoplay.h"
#include "jobs/trackfinding/trackfinding_scene.h"
#include "tests/support/game_fixture.h"

namespace {

// Lets the built-in player run the track-finding job to its popup, then checks from the trace and
// the saved pictures that all lines were completed and that a wrong piece was tried on the way.
class TrackFindingAutoplayTest : public testing_support::GameTest {};

TEST_F(TrackFindingAutoplayTest, LaysEveryPieceAfterAWrongTryAndPhotographsEachLine) {
  eng::install_frame_writer(engine());
  host::Session session(engine(), data_ / "shots");
  start(GamePlaySceneTrackFinding::createScene());
  int frames = 0;
  {
    // The player lives in this block alone, so it is gone before the results are read; 9000
    // frames, 300 seconds of play, is the limit.
    host::Autoplay player(session, false);
    while (player.before_frame() && frames < 30 * 300) session.frame(), ++frames;
  }
  EXPECT_TRUE(events("error").empty()) << events("error").front().str("text");
  EXPECT_NE(time_of("effect", "path", "sounds/completion-sound-1.mp3"), -1);
  EXPECT_EQ(events("scene").size(), 1u) << "still in the job, under its popup";
  size_t laid = 0, grabs = 0;
  for (auto& e : events("effect")) laid += e.str("path") == "sounds/drag-items.mp3";
  for (auto& e : events("touch")) grabs += e.str("phase") == "began";
  // The lines have 4 + 3 + 4 = 11 pieces, and each one laid plays this sound once. A laid piece
  // needs a single grab, so further grabs are tries that failed.
  EXPECT_EQ(laid, 11u);
  EXPECT_GT(grabs, laid) << "at least one piece that did not fit";
  for (const char* shot :
       {"1-GamePlaySceneTrackFinding-track-1.png", "2-GamePlaySceneTrackFinding-track-2.png",
        "3-GamePlaySceneTrackFinding-track-3.png", "4-GamePlaySceneTrackFinding-popup.png"})
    EXPECT_TRUE(std::filesystem::exists(data_ / "shots" / shot)) << shot;
}

}  // namespace
