// The repairing job's photo through the real host, with the stand-in for the Java side and its
// banner of 90 pixels (the layer shrunk to make room for it): while the photo card shows, the
// hidden home, next and camera buttons answer nothing, and a photo taken with the picture grid
// open closes the grid's answering.
#include <gtest/gtest.h>
#include <jansson.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/fixture.h"

namespace {

struct Line {
  double t;
  std::string ev, text;  // text: the message, scene class or effect path
};

// The stand-in's banner at 640 pixels of screen height, and a layer point where it is touched.
constexpr float kShrink = 1.0f - 90.0f / 640.0f;
std::string at(float x, float y) {
  char text[64];
  std::snprintf(text, sizeof text, "%g,%g", double{x}, double{y * kShrink});
  return text;
}

std::vector<Line> play(const std::string& script) {
  auto dir = testing_support::make_temp_dir();
  { std::ofstream(dir / "s.txt") << script; }
  std::string cmd = std::string(STATION_BINARY) + " --headless --java-side auto --script " +
                    (dir / "s.txt").string() + " --trace " + (dir / "t.jsonl").string() +
                    " --data " + (dir / "data").string() + " 2>" + (dir / "err.txt").string();
  EXPECT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 0) << std::ifstream(dir / "err.txt").rdbuf();
  std::vector<Line> out;
  std::ifstream in(dir / "t.jsonl");
  for (std::string text; std::getline(in, text);) {
    json_error_t error;
    json_t* o = json_loads(text.c_str(), 0, &error);
    if (!o) continue;
    Line l{json_number_value(json_object_get(o, "t")), json_string_value(json_object_get(o, "ev")),
           ""};
    for (const char* field : {"text", "class", "path"})
      if (const char* s = json_string_value(json_object_get(o, field))) l.text = s;
    out.push_back(l);
    json_decref(o);
  }
  std::filesystem::remove_all(dir);
  return out;
}

size_t count(const std::vector<Line>& trace, const std::string& ev, const std::string& text,
             double from = 0) {
  size_t n = 0;
  for (auto& l : trace) n += l.t >= from && l.ev == ev && l.text == text;
  return n;
}

TEST(RepairingHost, TheHiddenButtonsAndGridAnswerNothingWhileThePhotoShows) {
  const std::string camera = at(440, 550), home = at(520, 550), next = at(680, 550);
  auto trace = play(
      "until scene MainMenu 20\n"
      "tap @playBtn\n"
      "until scene GamePlaySceneSelection\n"
      "tap @board3\n"
      "until scene GamePlaySceneRepairing\n"
      "autoplay\n"  // repaired, decorated, one photo saved
      // A photo with the grid open, saved; then a tap where a thumbnail was.
      "tap @DressUpBg/btn0\n"
      "wait 0.5\n"
      "tap " +
      camera +
      "\n"
      "wait 4\n"
      "tap @save\n"
      "wait 1\n"
      "tap @DressUpBg/grid:75.57,401.66\n"
      "wait 1\n"
      // Another photo; taps on the card where home, camera and next are hidden.
      "tap " +
      camera +
      "\n"
      "wait 4\n"
      "tap " +
      home +
      "\n"
      "tap " +
      camera +
      "\n"
      "tap " +
      next +
      "\n"
      "wait 1\n");
  double saved = -1;  // when the photo taken with the grid open was saved
  for (auto& l : trace) {
    if (l.ev == "error") ADD_FAILURE() << l.text;
    if (l.ev == "send" && l.text == R"({"calling_method_name":"savePhoto"})") saved = l.t;
  }
  ASSERT_GT(saved, 0);
  EXPECT_EQ(count(trace, "send", R"({"calling_method_name":"savePhoto"})"), 2u);

  size_t captures = 0;
  for (auto& l : trace) captures += l.ev == "capture";
  EXPECT_EQ(captures, 3u) << "the autoplay's photo and the two taken here, none more";
  EXPECT_EQ(count(trace, "effect", "sounds/DressUpselection.mp3", saved), 0u)
      << "no picture flew after the save";
  EXPECT_EQ(count(trace, "scene", "GamePlaySceneSelection", saved), 0u) << "home stayed hidden";
  EXPECT_EQ(count(trace, "send", R"({"calling_method_name":"callUnityAd30"})"), 0u)
      << "next stayed hidden";
}

}  // namespace
