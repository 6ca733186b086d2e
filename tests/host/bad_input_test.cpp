// The real host on the real asset tree, given what a hostile Java side, a broken data folder
// or a bad script can send: each gives its one error line and the game goes on, or, for the
// command line and scripts, the run stops with its status naming the line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "tests/support/fixture.h"

namespace {
namespace fs = std::filesystem;
using namespace std::string_literals;

// The height goes in as text inside the JSON quotes, so banner("-90") ends in "bundleid":"-90"}}.
// The closing newline lets the next script command follow directly.
std::string banner(const std::string& height) {
  return R"(java {"calling_method_name":"returnFromBanner","calling_method_params":{"bundleid":")" +
         height + "\"}}\n";
}

// Cuts the file to its first 2000 bytes. The scene must be longer than that, because resize_file
// would pad a shorter file with zeros instead of damaging it.
void truncate_cleaning_scene(const fs::path& assets) {
  fs::resize_file(assets / "scenes" / "cleaning.csb", 2000);
}

TEST(BadInput, EachGivesItsErrorLineAndTheGameGoesOnOrTheRunStopsNamingIt) {
  struct Case {
    const char* name;
    std::string script;  // empty: the whole game through the built-in player
    // Gets the case's own copies of the folders, so it may overwrite anything in them. Null when
    // the script alone is the bad input.
    std::function<void(const fs::path& assets, const fs::path& data)> damage;
    int status;
    const char* error;             // in the error lines on standard error and in the trace
    const char* shot;              // a screenshot that must have been written, or null
    const char* traced = nullptr;  // more that the trace must hold
  };
  // The two cases with xff belong together. The raw byte ff is traced as one backslash and xff,
  // which JSON writes with two. The text that already holds two backslashes has them doubled to
  // four by the escaping and to eight by JSON, so the two inputs stay distinguishable in the
  // trace.
  const Case cases[] = {
      {"a banner taller than any screen",
       banner("2147483647") + "until scene MainMenu 40\nshot menu\n", nullptr, 0,
       "banner height 2147483647 from the Java side does not fit", "menu.png"},
      {"a banner of negative height", banner("-90") + "until scene MainMenu 40\nshot menu\n",
       nullptr, 0, "banner height -90 from the Java side does not fit", "menu.png"},
      {"a damaged key-value file", "until scene MainMenu 40\n",
       [](const fs::path&, const fs::path& data) {
         // The temporary stream closes at the end of the statement, so the cut-off JSON is on disk
         // before station starts.
         std::ofstream(data / "station-keys.json") << "{\"soundState\": tru";
       },
       0, "is damaged (line 1", nullptr},
      {"an answer that is not UTF-8", "java {\"x\":\"\xff\"}\nwait 0.1\n", nullptr, 0,
       "unable to decode byte 0xff", nullptr,
       R"({"t":0,"ev":"receive","text":"{\"x\":\"\\xff\"}"})"},
      {"a Java text that reads like an escaped byte", "java {\"x\":\"\\\\xff\"}\nwait 0.1\n",
       nullptr, 0, "", nullptr, R"({"t":0,"ev":"receive","text":"{\"x\":\"\\\\\\\\xff\"}"})"},
      {"a shot outside the shots folder", "wait 0.1\nshot ../outside\n", nullptr, 2,
       "line 2: shot takes a plain file name", nullptr},
      {"a shot name with a NUL", "wait 0.1\nshot index.html\0x\n"s, nullptr, 2,
       "line 2: shot takes a plain file name of printable characters", nullptr},
      {"an unknown command with control characters", "wait 0.1\nsh\x1b[2Jot a\n", nullptr, 2,
       "line 2: unknown command sh\\x1b[2Jot", nullptr},
      {"an image whose header asks for a million by a million pixels",
       "until scene MainMenu 40\nshot menu\n",
       [](const fs::path& assets, const fs::path&) {
         // The copied asset tree already has a backdrop.png, and without overwrite_existing
         // copy_file would fail on it.
         fs::copy_file(fs::path(STATION_TEST_DATA) / "../../fuzz/corpus/png_decode/huge-header.png",
                       assets / "mainmenu" / "backdrop.png", fs::copy_options::overwrite_existing);
       },
       0, "backdrop.png: 1000000 x 1000000 pixels is beyond the 4096 x 4096", "menu.png"},
      {"an image with a text chunk claiming 2 GB", "until scene MainMenu 40\nshot menu\n",
       [](const fs::path& assets, const fs::path&) {
         fs::copy_file(
             fs::path(STATION_TEST_DATA) / "../../fuzz/corpus/png_decode/text-claims-2gb.png",
             assets / "mainmenu" / "backdrop.png", fs::copy_options::overwrite_existing);
       },
       0, "backdrop.png cannot be decoded: the file ends inside its chunk tEXt of 2147483647 bytes",
       "menu.png"},
      {"a truncated job scene under the built-in player", "",
       [](const fs::path& assets, const fs::path&) { truncate_cleaning_scene(assets); }, 1,
       "autoplay: GamePlaySceneCleaning made no progress for 120 s", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto dir = testing_support::make_temp_dir();
    // Each case starts from a full copy of the assets and an empty data folder, so damage done for
    // one case cannot reach the next or the built tree.
    fs::copy(STATION_ASSETS, dir / "assets", fs::copy_options::recursive);
    fs::create_directories(dir / "data");
    if (c.damage) c.damage(dir / "assets", dir / "data");
    std::string cmd = std::string(STATION_BINARY) + " --headless --java-side none --assets " +
                      (dir / "assets").string() + " --data " + (dir / "data").string() +
                      " --shots " + (dir / "shots").string() + " --trace " +
                      (dir / "t.jsonl").string();
    if (c.script.empty()) {
      cmd += " --autoplay";
    } else {
      // The script is written by its length as a std::string. That keeps the NUL of the case whose
      // literal has the s suffix; a plain literal would end there and lose the rest of the name.
      std::ofstream(dir / "s.txt") << c.script;
      cmd += " --script " + (dir / "s.txt").string();
    }
    // Standard error goes to a file because std::system hands back just the status, from which
    // WEXITSTATUS takes the exit code.
    int status = WEXITSTATUS(std::system((cmd + " 2>" + (dir / "err.txt").string()).c_str()));
    EXPECT_EQ(status, c.status);
    std::ifstream err_in(dir / "err.txt"), trace_in(dir / "t.jsonl");
    std::string err(std::istreambuf_iterator<char>(err_in), {});
    std::string trace(std::istreambuf_iterator<char>(trace_in), {});
    EXPECT_NE(err.find(c.error), std::string::npos) << err.substr(0, 2000);
    // A run that stops with status 2 has to report on standard error alone; the others must have
    // the same message in the trace too.
    if (c.status != 2) {
      EXPECT_NE(trace.find(c.error), std::string::npos);
    }
    if (c.traced) {
      EXPECT_NE(trace.find(c.traced), std::string::npos) << trace.substr(0, 2000);
    }
    if (c.shot) {
      EXPECT_TRUE(fs::exists(dir / "shots" / c.shot));
    }
    // Checked after every case but aimed at the shot named ../outside: from the shots folder that
    // name would land here, beside it.
    EXPECT_FALSE(fs::exists(dir / "outside.png"));
    fs::remove_all(dir);
  }
}

}  // namespace
