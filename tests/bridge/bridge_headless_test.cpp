// The `station` binary headless: the script's `java` lines and the stand-in's answers reach
// the bridge, and the trace shows what they wrote.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/support/fixture.h"

namespace {
namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// GoogleTest builds a new fixture object for each test, so each one works in its own temporary
// folder. The script, the two output files and the data folder handed to the binary lie in it, and
// a test that calls run twice overwrites the script and both outputs.
struct HeadlessBridge : ::testing::Test {
  HeadlessBridge() : dir(testing_support::make_temp_dir()) {
    fs::create_directories(dir / "assets" / "misc");
  }
  ~HeadlessBridge() override { fs::remove_all(dir); }

  // Runs station on `script` (with the default Java side for ""); returns the trace's receive, key,
  // send and error lines from the first receive on.
  Lines run(const std::string& script, const std::string& java_side) {
    // The unnamed stream closes at the end of this statement, so the script is on disk before the
    // process starts.
    std::ofstream(dir / "script.txt") << script;
    // The shell does both redirections, and --trace - is what puts the trace on the standard
    // output read below. Both display variables are taken out of the environment, so the run
    // cannot lean on a desktop session. An empty java_side leaves the option out altogether
    // instead of passing an empty value.
    std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY " STATION_BINARY " --headless --trace -" +
                      (java_side.empty() ? "" : " --java-side " + java_side) + " --script " +
                      (dir / "script.txt").string() + " --assets " + (dir / "assets").string() +
                      " --data " + (dir / "data").string() + " >" + (dir / "trace.txt").string() +
                      " 2>" + (dir / "err.txt").string();
    int status = std::system(cmd.c_str());
    // This must be an EXPECT, since the fatal ASSERT forms need a function that returns void. What
    // the process wrote on standard error goes into the failure message because the folder is gone
    // after the test.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << read(dir / "err.txt");
    Lines out;
    std::istringstream trace(read(dir / "trace.txt"));
    bool started = false;
    for (std::string line; std::getline(trace, line);) {
      started = started || line.find(R"("ev":"receive")") != std::string::npos;
      if (!started) continue;
      for (const char* ev : {"receive", "key", "send", "error"}) {
        // The quotes around the event name are part of the search. Inside a traced text they are
        // escaped, so a message that mentions such a field does not match.
        if (line.find(std::string(R"("ev":")") + ev + '"') != std::string::npos)
          out.push_back(line);
      }
    }
    return out;
  }
  // A file that cannot be opened reads as an empty string, not as an error.
  static std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  fs::path dir;
};

TEST_F(HeadlessBridge, ScriptAnswersWriteTheirKeys) {
  Lines got =
      run("java "
          "{\"calling_method_name\":\"returnFromUnity\",\"calling_method_params\":{\"bundleid\":"
          "\"20\"}}\n"
          "java "
          "{\"calling_method_name\":\"returnFromBanner\",\"calling_method_params\":{\"bundleid\":"
          "\"abc\"}}\n"
          "java {not json\n"
          "java {\"calling_method_name\":\"caf\xc3\xa9\"}\n"
          "probekey video20Viewed bool\n",
          "none");
  Lines expected = {
      R"({"t":0,"ev":"receive","text":"{\"calling_method_name\":\"returnFromUnity\",\"calling_method_params\":{\"bundleid\":\"20\"}}"})",
      R"({"t":0,"ev":"key","key":"video20Viewed","value":true})",
      R"({"t":0,"ev":"receive","text":"{\"calling_method_name\":\"returnFromBanner\",\"calling_method_params\":{\"bundleid\":\"abc\"}}"})",
      R"({"t":0,"ev":"key","key":"adData","value":0})",
      R"({"t":0,"ev":"key","key":"scaleY","value":true})",
      R"({"t":0,"ev":"send","text":"{\"calling_method_name\":\"hideAd\"}"})",
      R"({"t":0,"ev":"receive","text":"{not json"})",
      R"({"t":0,"ev":"error","text":"error: on line 1: string or '}' expected near 'not'"})",
      "{\"t\":0,\"ev\":\"receive\",\"text\":\"{\\\"calling_method_name\\\":\\\"caf\xc3\xa9\\\"}\"}",
  };
  // Without this stop the iterator arithmetic below could run past the end of got. Lines beyond
  // the expected ones are not compared.
  ASSERT_GE(got.size(), expected.size());
  EXPECT_EQ(Lines(got.begin(), got.begin() + expected.size()), expected);
  EXPECT_NE(read(dir / "err.txt").find("error: on line 1: string or '}' expected near 'not'\n"),
            std::string::npos);
}

// The script waits 1.5 s so that the answer due at 1 s falls inside the run. Its bundleid "90"
// arrives as text and is written as the number 90.
TEST_F(HeadlessBridge, StandInAnswersTheBannerRequestAfterOneSecond) {
  const Lines banner = {
      R"({"t":1,"ev":"receive","text":"{\"calling_method_name\":\"returnFromBanner\",\"calling_method_params\":{\"bundleid\":\"90\"}}"})",
      R"({"t":1,"ev":"key","key":"adData","value":90})",
      R"({"t":1,"ev":"key","key":"scaleY","value":true})",
      R"({"t":1,"ev":"send","text":"{\"calling_method_name\":\"hideAd\"}"})",
  };
  Lines got = run("wait 1.5\n", "auto");
  ASSERT_GE(got.size(), banner.size());
  EXPECT_EQ(Lines(got.begin(), got.begin() + banner.size()), banner);
  EXPECT_TRUE(run("wait 1.5\n", "none").empty());
  for (const char* ad_free : {"", "adfree"})
    EXPECT_TRUE(run("wait 1.5\n", ad_free).empty()) << "no banner answer without adverts";
}

}  // namespace
