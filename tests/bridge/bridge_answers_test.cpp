// Answers of the Java side turned into keys, and the "hideAd" that follows a banner answer.
#include "tests/support/bridge_fixture.h"

namespace {
using testing_support::answer;
using Strings = std::vector<std::string>;

// One answer and all it should cause: the keys written, in order, the messages sent back and the
// number of error events. The last two default to none, so a row names them only where it expects
// some.
struct Case {
  std::string what;
  std::string text;
  Strings keys;
  Strings sent = {};
  int errors = 0;
};

const std::string kHideAd = R"({"calling_method_name":"hideAd"})";

// For returnFromUnity, code 0 sets unityAdLoaded, 5 clears it, and 10 to 13, 20 to 23 and 30 to 33
// each set their own video key; the other codes listed write nothing. A missing field is ignored
// without an error, while a bundleid or a name of the wrong JSON type gives one error. The doubled
// backslash in " \\t+21" leaves an escape for the JSON parser, which turns it into a tab.
std::vector<Case> answer_cases() {
  std::vector<Case> cases = {
      {"code 0", answer("returnFromUnity", "0"), {"unityAdLoaded=true"}},
      {"code 5", answer("returnFromUnity", "5"), {"unityAdLoaded=false"}},
      {"unknown code", answer("returnFromUnity", "14"), {}},
      {"code between the groups", answer("returnFromUnity", "25"), {}},
      {"negative code", answer("returnFromUnity", "-10"), {}},
      {"no digits reads as code 0", answer("returnFromUnity", "abc"), {"unityAdLoaded=true"}},
      {"white space and sign", answer("returnFromUnity", " \\t+21"), {"video21Viewed=true"}},
      {"digits then text", answer("returnFromUnity", "30s"), {"video30Viewed=true"}},
      {"missing bundleid",
       R"({"calling_method_name":"returnFromUnity","calling_method_params":{}})",
       {}},
      {"missing parameters", R"({"calling_method_name":"returnFromUnity"})", {}},
      {"parameters not an object",
       R"({"calling_method_name":"returnFromUnity","calling_method_params":"10"})",
       {}},
      {"missing name", R"({"calling_method_params":{"bundleid":"10"}})", {}},
      {"unknown name", answer("returnFromUnityAd", "10"), {}},
      {"name differs in case", answer("ReturnFromUnity", "10"), {}},
      {"not an object", R"(["returnFromUnity"])", {}},
      {"bundleid a JSON number",
       R"({"calling_method_name":"returnFromUnity","calling_method_params":{"bundleid":10}})",
       {},
       {},
       1},
      {"bundleid null",
       R"({"calling_method_name":"returnFromBanner","calling_method_params":{"bundleid":null}})",
       {},
       {},
       1},
      {"name not a string", R"({"calling_method_name":7,"calling_method_params":{}})", {}, {}, 1},
      {"banner 90", answer("returnFromBanner", "90"), {"adData=90", "scaleY=true"}, {kHideAd}},
      {"banner abc", answer("returnFromBanner", "abc"), {"adData=0", "scaleY=true"}, {kHideAd}},
      {"banner without bundleid", R"({"calling_method_name":"returnFromBanner"})", {}},
  };
  // Adds the twelve codes that open a video, four in each group: 21, for example, expects
  // "video21Viewed=true".
  for (int group : {10, 20, 30}) {
    for (int code = group; code <= group + 3; ++code) {
      cases.push_back({"code " + std::to_string(code),
                       answer("returnFromUnity", std::to_string(code)),
                       {"video" + std::to_string(code) + "Viewed=true"}});
    }
  }
  return cases;
}

class BridgeAnswers : public testing_support::BridgeTest {};

TEST_F(BridgeAnswers, EachAnswerWritesItsKeys) {
  for (auto& c : answer_cases()) {
    SCOPED_TRACE(c.what);
    // All the rows share one engine, so the records of the row before have to be dropped, or the
    // exact comparisons below would see them too.
    forget();
    bridge::receive_from_java(c.text);
    // The text is traced as it came, even in the rows where it is malformed or leads to nothing.
    EXPECT_EQ(texts("receive"), Strings{c.text});
    EXPECT_EQ(written_keys(), c.keys);
    // Each message is checked twice, in sent_ and in the trace, so that the two cannot drift
    // apart.
    EXPECT_EQ(sent_, c.sent);
    EXPECT_EQ(texts("send"), c.sent);
    EXPECT_EQ(static_cast<int>(events("error").size()), c.errors);
  }
}

TEST_F(BridgeAnswers, KeysAreReadableAtOnce) {
  bridge::receive_from_java(answer("returnFromUnity", "20"));
  bridge::receive_from_java(answer("returnFromBanner", "90"));
  // The defaults passed here differ from the expected values, so a key that was never written
  // fails the check.
  EXPECT_TRUE(engine().store().get_bool("video20Viewed", false));
  EXPECT_EQ(engine().store().get_int("adData", 0), 90);
  EXPECT_TRUE(engine().store().get_bool("scaleY", false));
}

// Heights are converted like the codes; beyond the int range they clamp.
TEST_F(BridgeAnswers, BannerHeightIsTheLeadingInteger) {
  // White space is skipped, then one sign and the digits after it are read: "9 0" gives 9, while
  // "- 90" and "+-90" give 0 because no digit follows the first sign. The lowest int is written as
  // -2147483647 - 1 because 2147483648 does not fit an int literal.
  const std::vector<std::pair<std::string, int>> heights = {
      {"90", 90},
      {"0090", 90},
      {"  \n\t90px", 90},
      {"+90", 90},
      {"-90", -90},
      {"9 0", 9},
      {"- 90", 0},
      {"+-90", 0},
      {"", 0},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"2147483648", 2147483647},
      {"-2147483649", -2147483647 - 1},
      {"99999999999999999999999999", 2147483647},
      {"-99999999999999999999999999", -2147483647 - 1},
  };
  for (auto& [text, height] : heights) {
    SCOPED_TRACE("bundleid \"" + text + "\"");
    forget();
    // JSON allows no raw control characters inside a string, so the new line and the tab are
    // escaped first. No other character in the table needs it.
    std::string escaped;
    for (char c : text)
      escaped += c == '\n' ? std::string("\\n") : c == '\t' ? "\\t" : std::string(1, c);
    bridge::receive_from_java(answer("returnFromBanner", escaped));
    // scaleY turns true for every height, even for 0 and for negative ones.
    EXPECT_EQ(written_keys(), (Strings{"adData=" + std::to_string(height), "scaleY=true"}));
  }
}

}  // namespace

// The Java side may answer while the library is loaded but the game has not started yet.
TEST(BridgeBeforeTheGame, AnAnswerWithoutAnEngineIsDroppedWithAnErrorLine) {
  // The case holds only without an engine, so an engine left alive by an earlier test ends this
  // one here.
  ASSERT_FALSE(eng::Engine::exists());
  // With no engine there is no trace to look in, so the error stream is read instead, and
  // capturing has to start before the call. The whole text is compared, so a second line would
  // fail the test too.
  testing::internal::CaptureStderr();
  bridge::receive_from_java(answer("returnFromBanner", "90"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "station: message from the Java side while no game is running; dropped\n");
}
