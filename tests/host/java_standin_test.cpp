// The desktop stand-in for the Java side on the game clock, with adverts and without: its
// answers, their game times, and what it leaves for a window to draw.
#include "host/java_standin.h"

#include <fstream>

#include "bridge/ndk_helper.h"
#include "tests/support/fixture.h"

namespace {
using Card = host::JavaStandin::Card;
namespace fs = std::filesystem;

class StandinTest : public testing_support::EngineTest {
 protected:
  StandinTest() : session_(engine(), data_ / "shots") {}
  void frames(int n) {
    for (int i = 0; i < n; ++i) session_.frame();
  }
  // The "receive" events as "t text".
  std::vector<std::string> answers() const {
    // Times are cut, not rounded, to four characters: 1.033333 becomes "1.03".
    std::vector<std::string> out;
    for (auto& e : events("receive"))
      out.push_back(std::to_string(e.t).substr(0, 4) + " " + e.str("text"));
    return out;
  }
  host::Session session_;
};

class JavaStandinTest : public StandinTest {
 protected:
  host::JavaStandin standin_{session_, host::JavaStandin::Clock::game,
                             host::JavaStandin::Adverts::shown};
};

// The same set-up with adverts turned off, for the answers that must come without any waiting or
// card.
class AdFreeTest : public StandinTest {
 protected:
  host::JavaStandin standin_{session_, host::JavaStandin::Clock::game,
                             host::JavaStandin::Adverts::none};
};

TEST_F(JavaStandinTest, AnswersAtFixedGameTimes) {
  struct Case {
    std::string message;
    int frames;  // when the answer arrives
    std::string answer;
    std::string key;
  };
  // The waits are counted in frames of 1/30 s: 30 frames make 1 s for the banner and 90 make 3 s
  // for a video.
  const std::vector<Case> cases = {
      {"loadAdMobBanner", 30,
       R"({"calling_method_name":"returnFromBanner","calling_method_params":{"bundleid":"90"}})",
       "scaleY"},
      {"callUnityAd10", 90,
       R"({"calling_method_name":"returnFromUnity","calling_method_params":{"bundleid":"10"}})",
       "video10Viewed"},
      {"callUnityAd20", 90,
       R"({"calling_method_name":"returnFromUnity","calling_method_params":{"bundleid":"20"}})",
       "video20Viewed"},
      {"callUnityAd30", 90,
       R"({"calling_method_name":"returnFromUnity","calling_method_params":{"bundleid":"30"}})",
       "video30Viewed"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.message);
    // The cases share one running game, so old events are dropped and times are measured from the
    // moment of sending.
    trace_.clear();
    double sent_at = director().time();
    bridge::SendMessageWithParams(c.message);
    // After exactly the given number of frames nothing may have arrived; the one frame below
    // delivers the answer. For the banner that is the 31st frame, yet the answer is stamped 30/30
    // = 1 s after the sending.
    frames(c.frames);
    EXPECT_TRUE(events("receive").empty());
    EXPECT_FALSE(engine().store().get_bool(c.key, false));
    frames(1);
    auto got = events("receive");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].str("text"), c.answer);
    EXPECT_NEAR(got[0].t - sent_at, c.frames / 30.0, 1e-9);
    EXPECT_TRUE(engine().store().get_bool(c.key, false));
  }
}

TEST_F(JavaStandinTest, BannerHeightFollowsTheWindowHeight) {
  // The height is 90 for every 640 of window height, rounded to a whole number: 1000 * 90 / 640 =
  // 140.625 gives 141, and 768 gives exactly 108.
  const std::vector<std::pair<float, int>> heights = {
      {640, 90}, {1280, 180}, {320, 45}, {1000, 141}, {768, 108}};
  for (auto& [window, height] : heights) {
    SCOPED_TRACE(window);
    // The frame height is set directly on the view, so no window is needed.
    engine().view().frame.h = window;
    bridge::SendMessageWithParams("loadAdMobBanner");
    // Thirty frames of waiting and one to deliver the answer.
    frames(31);
    EXPECT_EQ(engine().store().get_int("adData", 0), height);
  }
}

TEST_F(JavaStandinTest, BannerStripFollowsShowAndHide) {
  EXPECT_FALSE(standin_.banner_shown());
  bridge::SendMessageWithParams("showAd");
  EXPECT_TRUE(standin_.banner_shown());
  bridge::SendMessageWithParams("hideAd");
  EXPECT_FALSE(standin_.banner_shown());
  // The strip is shown again first, so that finding it hidden after the answer really shows that
  // the answer hid it.
  bridge::SendMessageWithParams("showAd");
  bridge::SendMessageWithParams("loadAdMobBanner");
  frames(31);
  EXPECT_FALSE(standin_.banner_shown()) << "the banner answer is followed by hideAd";
}

TEST_F(JavaStandinTest, CardsShowForTheirTime) {
  bridge::SendMessageWithParams("requestAdMobInterstitial");
  EXPECT_EQ(standin_.card(), Card::none) << "nothing loaded yet";
  bridge::SendMessageWithParams("loadAdMobInterstitial",
                                bridge::Param::Dict{{"bundleid", "loadADMob"}});
  EXPECT_TRUE(standin_.interstitial_loaded());
  bridge::SendMessageWithParams("requestAdMobInterstitial");
  EXPECT_EQ(standin_.card(), Card::advertisement);
  // Showing the advert uses up the loaded one, which is why the later request without a new load
  // shows nothing.
  EXPECT_FALSE(standin_.interstitial_loaded());
  // The advert card stands for 60 frames, or 2 s, and is gone after the 61st.
  frames(60);
  EXPECT_EQ(standin_.card(), Card::advertisement);
  frames(1);
  EXPECT_EQ(standin_.card(), Card::none);
  bridge::SendMessageWithParams("requestAdMobInterstitial");
  EXPECT_EQ(standin_.card(), Card::none) << "shown once per load";

  bridge::SendMessageWithParams("callUnityAd20");
  EXPECT_EQ(standin_.card(), Card::video);
  // A video's card lasts as long as its answer takes: 90 frames and the one that delivers it.
  frames(91);
  EXPECT_EQ(standin_.card(), Card::none);
}

TEST_F(JavaStandinTest, SavePhotoCopiesIntoTheGalleryUnderNewNames) {
  { std::ofstream(data_ / "GalleryImageName.png", std::ios::binary) << "first"; }
  bridge::SendMessageWithParams("savePhoto");
  // The copy has to be made before the source photo is overwritten below, so each request gets its
  // own frame.
  frames(1);
  { std::ofstream(data_ / "GalleryImageName.png", std::ios::binary) << "second"; }
  bridge::SendMessageWithParams("savePhoto");
  frames(1);
  std::vector<std::string> contents;
  for (auto& f : fs::directory_iterator(data_ / "gallery")) {
    std::ifstream in(f.path(), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    contents.push_back(f.path().filename().string() + "=" + text);
  }
  // A directory iterator gives its entries in no particular order, so they are sorted before the
  // comparison.
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"photo-1.png=first", "photo-2.png=second"}));
  EXPECT_TRUE(events("error").empty());
}

TEST_F(JavaStandinTest, SavePhotoWithoutAPhotoSaysSo) {
  bridge::SendMessageWithParams("savePhoto");
  frames(1);
  ASSERT_EQ(events("error").size(), 1u);
  EXPECT_NE(events("error")[0].str("text").find("GalleryImageName.png"), std::string::npos);
  // A failed save must not leave an empty photo behind in the gallery.
  EXPECT_FALSE(fs::exists(data_ / "gallery" / "photo-1.png"));
}

TEST_F(JavaStandinTest, OtherMessagesGetNoAnswer) {
  // Near misses and one real command: a video code that is not offered, the name of an answer, a
  // parameter value used as a message, and showAd, which acts without answering.
  for (const char* name : {"callUnityAd11", "returnFromBanner", "loadADMob", "showAd"})
    bridge::SendMessageWithParams(name);
  // Well past the longest wait, a video's 91 frames, so a late answer would be caught.
  frames(200);
  EXPECT_TRUE(events("receive").empty());
}

TEST_F(AdFreeTest, WatchesEveryVideoAtOnceAndShowsNoAdvert) {
  for (const char* code : {"10", "20", "30"}) {
    SCOPED_TRACE(code);
    trace_.clear();
    bridge::SendMessageWithParams(std::string("callUnityAd") + code);
    EXPECT_EQ(standin_.card(), Card::none);
    frames(1);  // answered before the next step
    auto got = events("receive");
    ASSERT_EQ(got.size(), 1u);
    // The code is spliced into the raw literals, so "10" must give the same text as the answer
    // after a full video.
    EXPECT_EQ(got[0].str("text"),
              std::string(R"({"calling_method_name":"returnFromUnity","calling_method_params":)") +
                  R"({"bundleid":")" + code + R"("}})");
    EXPECT_TRUE(engine().store().get_bool(std::string("video") + code + "Viewed", false));
  }
  // Drops the last video's answer, because answers() below reads every receive event still in the
  // trace.
  trace_.clear();
  bridge::SendMessageWithParams("loadAdMobBanner");
  bridge::SendMessageWithParams("showAd");
  bridge::SendMessageWithParams("loadAdMobInterstitial",
                                bridge::Param::Dict{{"bundleid", "loadADMob"}});
  bridge::SendMessageWithParams("requestAdMobInterstitial");
  EXPECT_FALSE(standin_.banner_shown());
  EXPECT_EQ(standin_.card(), Card::none);
  // The banner would have been answered by the 31st frame, so silence this long means that no
  // answer is coming.
  frames(200);
  EXPECT_TRUE(answers().empty()) << "no banner answer: the scene keeps its full height";
  EXPECT_FALSE(engine().store().get_bool("scaleY", false));
}

// Turning adverts off must leave the messages that have nothing to do with them working.
TEST_F(AdFreeTest, SavePhotoStillReachesTheGallery) {
  { std::ofstream(data_ / "GalleryImageName.png", std::ios::binary) << "photo"; }
  bridge::SendMessageWithParams("savePhoto");
  frames(1);
  EXPECT_TRUE(fs::is_regular_file(data_ / "gallery" / "photo-1.png"));
  EXPECT_TRUE(events("error").empty());
}

}  // namespace
