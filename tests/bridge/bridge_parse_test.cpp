// Texts from the Java side that are not JSON: one exact error line, nothing else changes.
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "tests/support/bridge_fixture.h"

namespace {
using Strings = std::vector<std::string>;

// The base fixture records received texts, errors, written keys and sent messages; this class adds
// the capture of standard error.
class BridgeParse : public testing_support::BridgeTest {
 protected:
  // What the handler printed on standard error.
  std::string deliver(const std::string& text) {
    // GoogleTest allows one capture of standard error at a time, so start and end are paired here
    // around the single call.
    testing::internal::CaptureStderr();
    bridge::receive_from_java(text);
    return testing::internal::GetCapturedStderr();
  }
};

TEST_F(BridgeParse, MalformedTextPrintsTheParserLine) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "error: on line 1: '[' or '{' expected near end of file\n"},
      {"{bad", "error: on line 1: string or '}' expected near 'bad'\n"},
      {"{\"calling_method_name\":\n\"returnFromUnity\",\n}",
       "error: on line 3: string or '}' expected near '}'\n"},
      {"\"returnFromUnity\"", "error: on line 1: '[' or '{' expected near '\"returnFromUnity\"'\n"},
      {"{\"calling_method_name\":\"\xff\"}",
       "error: on line 1: unable to decode byte 0xff near '\"'\n"},
      {std::string("{}\0", 3), "error: on line 1: end of file expected near end of file\n"},
  };
  for (auto& [text, line] : cases) {
    SCOPED_TRACE(text);
    // Each case needs an empty record, as the checks below expect exactly one receive and one
    // error.
    forget();
    EXPECT_EQ(deliver(text), line);
    EXPECT_EQ(texts("receive"), Strings{text});
    // The next line indexes the list, so a wrong size has to end the test here.
    ASSERT_EQ(texts("error").size(), 1u);
    EXPECT_EQ(texts("error")[0] + "\n", line);
    EXPECT_TRUE(written_keys().empty());
    EXPECT_TRUE(sent_.empty());
  }
}

// Neither an escaped NUL inside a parameter nor a method name the bridge does not know counts as a
// parse error.
TEST_F(BridgeParse, WellFormedTextPrintsNothing) {
  EXPECT_EQ(deliver(testing_support::answer("returnFromUnity", "10")), "");
  EXPECT_EQ(deliver(R"({"calling_method_name":"x","calling_method_params":{"b":"\u0000"}})"), "");
}

// Every file of the JSON parsing suite, delivered as an answer of the Java side.
TEST_F(BridgeParse, JsonParsingSuite) {
  namespace fs = std::filesystem;
  const fs::path folder = STATION_JSON_SUITE;
  std::error_code ec;
  // With the error_code overload a missing folder yields false instead of an exception, and the
  // test is skipped, not failed.
  if (!fs::is_directory(folder, ec)) GTEST_SKIP() << "no JSON parsing suite at " << folder;
  // regex_match has to cover the whole output, so a second line or a missing line break fails. The
  // line number may be negative.
  const std::regex error_line(R"(error: on line -?\d+: [^\n]+\n)");
  int rejected = 0;
  for (auto& entry : fs::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    if (entry.path().extension() != ".json") continue;
    SCOPED_TRACE(name);
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    forget();
    std::string printed = deliver(bytes.str());
    // Files starting with n must be refused. The others may pass silently or give one error line,
    // since the bridge also refuses valid JSON whose top level is neither an array nor an object,
    // such as the bare string in the table above.
    if (name[0] == 'n') {
      EXPECT_TRUE(std::regex_match(printed, error_line)) << printed;
      ++rejected;
    } else {
      EXPECT_TRUE(printed.empty() || std::regex_match(printed, error_line)) << printed;
    }
    EXPECT_TRUE(written_keys().empty());
    EXPECT_TRUE(sent_.empty());
  }
  // A wrong or nearly empty folder would otherwise pass without having tested anything.
  EXPECT_GT(rejected, 100);
}

}  // namespace
