// Messages to the Java side: their exact text, and what a parameter value turns into.
#include <jansson.h>

#include <cstdlib>

#include "bridge/ndk_helper.h"
#include "tests/support/bridge_fixture.h"

namespace {
using bridge::Param;
using Strings = std::vector<std::string>;

class BridgeSend : public testing_support::BridgeTest {};

TEST_F(BridgeSend, TextIsCompactAsciiWithParametersOnlyWhenPresent) {
  // An empty sent list means that no message goes out at all.
  struct Case {
    std::string what;
    std::string name;
    Param params;
    Strings sent;
  };
  const std::vector<Case> cases = {
      {"no parameters", "showAd", {}, {R"({"calling_method_name":"showAd"})"}},
      {"bundleid",
       "loadAdMobBanner",
       Param::Dict{{"bundleid", "loadADMob"}},
       {R"({"calling_method_name":"loadAdMobBanner","calling_method_params":{"bundleid":"loadADMob"}})"}},
      {"non-ASCII escaped",
       "savePhoto",
       Param::Dict{{"bundleid", "gar\u00e7on \u2603 \U0001D11E"}},
       {R"({"calling_method_name":"savePhoto","calling_method_params":{"bundleid":"gar\u00E7on \u2603 \uD834\uDD1E"}})"}},
      {"non-ASCII name", "caf\u00e9", {}, {R"({"calling_method_name":"caf\u00E9"})"}},
      {"quotes and controls", "a\"b\\c\n", {}, {R"({"calling_method_name":"a\"b\\c\n"})"}},
      {"empty name sends nothing", "", Param::Dict{{"bundleid", "loadADMob"}}, {}},
      {"number has no value", "hideAd", Param(3.0), {R"({"calling_method_name":"hideAd"})"}},
      {"empty dictionary",
       "hideAd",
       Param::Dict{},
       {R"({"calling_method_name":"hideAd","calling_method_params":{}})"}},
      {"text not UTF-8 is left out",
       "hideAd",
       Param::Dict{{"bundleid", "\xff"}},
       {R"({"calling_method_name":"hideAd","calling_method_params":{}})"}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    forget();
    bridge::SendMessageWithParams(c.name, c.params);
    // The receiver and the trace must see the same text, so both are held against one list.
    EXPECT_EQ(sent_, c.sent);
    EXPECT_EQ(texts("send"), c.sent);
  }
}

// The byte 0xc3 opens a two-byte sequence that never ends. In a parameter, bad text costs only
// that entry, but without a name there is no message, so nothing is sent and one error is
// recorded.
TEST_F(BridgeSend, NameNotUtf8SendsNothingAndSaysSo) {
  bridge::SendMessageWithParams("bad\xc3");
  EXPECT_TRUE(sent_.empty());
  EXPECT_EQ(events("error").size(), 1u);
}

// The send event is written even with a null receiver, so a send in the trace does not prove
// delivery.
TEST_F(BridgeSend, NoReceiverDropsTheMessage) {
  bridge::set_java_receiver(nullptr);
  bridge::SendMessageWithParams("showAd");
  EXPECT_EQ(texts("send"), Strings{R"({"calling_method_name":"showAd"})"});
  EXPECT_TRUE(sent_.empty());
}

// The converter returns null for a value without a JSON form, shown here as "(none)". Otherwise
// the caller owns the returned reference and has to give it back with json_decref.
std::string json_of(const Param& p) {
  json_t* j = bridge::NDKHelper::GetJsonFromObject(p);
  if (!j) return "(none)";
  // JSON_ENCODE_ANY is needed because a case may be a bare string, and jansson otherwise takes
  // only an array or object at the root. The text is allocated by jansson and freed below.
  char* text = json_dumps(j, JSON_COMPACT | JSON_ENCODE_ANY);
  std::string out = text;
  std::free(text);
  json_decref(j);
  return out;
}

TEST(BridgeParams, ConvertedRecursivelyLeavingOutWhatHasNoValue) {
  // Elements without a value vanish and the list closes up, with no null in their place: four
  // elements go in and two come out. Each expected object has at most one key, so the order of
  // keys plays no part.
  const std::vector<std::pair<Param, std::string>> cases = {
      {Param(), "(none)"},
      {Param(1.5), "(none)"},
      {Param("x"), R"("x")"},
      {Param::List{}, "[]"},
      {Param::List{"a", Param(), Param(2.0), Param::List{"b"}}, R"(["a",["b"]])"},
      {Param::Dict{{"a", "1"}, {"gone", Param()}, {"n", Param(4.0)}}, R"({"a":"1"})"},
      {Param::Dict{{"d", Param::Dict{{"e", Param::List{"f", Param::Dict{}}}}}},
       R"({"d":{"e":["f",{}]}})"},
  };
  for (auto& [param, expected] : cases) EXPECT_EQ(json_of(param), expected);
}

}  // namespace
