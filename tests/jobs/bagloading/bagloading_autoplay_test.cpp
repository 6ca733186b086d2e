// The built-in player of the bag-loading job, headless on the built asset tree: the whole job,
// and the way on from its popup through the job's own next button, behind the video.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/offscreen_frame.h"
#include "host/autoplay.h"
#include "host/java_standin.h"
#include "jobs/bagloading/bagloading_scene.h"
#include "tests/support/game_fixture.h"
#include "tests/support/stand_in_jobs.h"

namespace {

class BagloadingAutoplayTest : public testing_support::GameTest {
 protected:
  BagloadingAutoplayTest() { eng::install_frame_writer(engine()); }
  // Plays until the autoplay is done, `limit` frames have passed or a scene labelled `until`
  // has entered; the frames played.
  int play(bool whole_game, int limit, const std::string& until = "") {
    host::Autoplay player(session_, whole_game);
    int frames = 0;
    auto arrived = [&] {
      auto entered = events("entered");
      return !until.empty() && !entered.empty() && entered.back().str("class") == until;
    };
    while (!arrived() && player.before_frame() && frames < limit) session_.frame(), ++frames;
    return frames;
  }
  int shots() const {
    int n = 0;
    for (auto& f : std::filesystem::directory_iterator(data_ / "shots"))
      n += f.path().extension() == ".png";
    return n;
  }

  host::Session session_{engine(), data_ / "shots"};
};

TEST_F(BagloadingAutoplayTest, PlaysTheWholeJobToItsPopupWithAScreenshotOfEveryTraveller) {
  start(GamePlaySceneBagloading::createScene());
  int frames = play(false, 30 * 400);
  EXPECT_TRUE(events("error").empty()) << events("error").front().str("text");
  EXPECT_NE(time_of("effect", "path", "sounds/completion-sound-1.mp3"), -1);
  EXPECT_EQ(events("scene").size(), 1u) << "still in the job, under its popup";
  EXPECT_LT(frames, 30 * 150);
  EXPECT_EQ(shots(), GamePlaySceneBagloading::kTravellers + 1);  // every traveller, the popup
}

TEST_F(BagloadingAutoplayTest, GoesOnFromThePopupThroughTheLockedNextOnceTheVideoIsWatched) {
  testing_support::StandInJobs standIns;
  host::JavaStandin java(session_, host::JavaStandin::Clock::game,
                         host::JavaStandin::Adverts::shown);
  start(GamePlaySceneBagloading::createScene());
  play(true, 30 * 400, "StandInJob5");
  EXPECT_EQ(events("entered").back().str("class"), "StandInJob5");
  auto sent = this->sent();
  EXPECT_EQ(std::count(sent.begin(), sent.end(), R"({"calling_method_name":"callUnityAd20"})"), 1)
      << "asked for the video once, then went on";
  EXPECT_TRUE(engine().store().get_bool("level5Check", false));
  EXPECT_TRUE(events("error").empty()) << events("error").front().str("text");
}

}  // namespace
