/*
 * Checks the script language that drives the host, at two levels. The parser is called directly,
 * for the commands it yields and the line numbers of its errors. The built program is then run
 * headless in a temporary folder, and its exit status, trace and error output are compared.
 */
#include "host/script.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "tests/fixture.h"

namespace {

TEST(ScriptParse, EveryCommandOfTheFormat) {
  std::optional<host::ScriptError> err;
  auto cmds = host::parse_script(R"(# a comment
wait 1.5
until scene MainMenu 20

down 100,200
move @playBtn
up
tap @a/b+5,-5
moveto @a:1,2 0.3
drag 1,2 3,4
scrub 10,10 40
java {"calling_method_name":"x"} # not a comment
background
foreground
back
shot first
probe @Girl
probekey soundState bool
autoplay
)",
                                 err);
  // The message reads err only when the assertion fails, which is just when err holds a value.
  ASSERT_FALSE(err) << err->line << ": " << err->message;
  ASSERT_EQ(cmds.size(), 17u);
  EXPECT_EQ(cmds[0].line, 2);
  EXPECT_DOUBLE_EQ(cmds[0].seconds, 1.5);
  EXPECT_EQ(cmds[1].text, "MainMenu");
  EXPECT_DOUBLE_EQ(cmds[1].seconds, 20);
  EXPECT_EQ(cmds[3].points[0].names, std::vector<std::string>{"playBtn"});
  EXPECT_EQ(cmds[5].points[0].names, (std::vector<std::string>{"a", "b"}));
  // After a node path, "+5,-5" is an offset, while the colon in "@a:1,2" marks a point in the
  // node's own space.
  EXPECT_EQ(cmds[5].points[0].xy, (eng::Vec2{5, -5}));
  EXPECT_TRUE(cmds[6].points[0].node_space);
  EXPECT_DOUBLE_EQ(cmds[7].seconds, 0.5);  // the default
  EXPECT_EQ(cmds[8].count, 40);
  // The java command takes the rest of its line as it is, so a # there is part of the text.
  EXPECT_EQ(cmds[9].text, R"({"calling_method_name":"x"} # not a comment)");
  EXPECT_EQ(cmds[15].type, "bool");
}

TEST(ScriptParse, ErrorsNameTheirLine) {
  struct Case {
    const char* script;
    int line;
  };
  const Case cases[] = {
      {"wait\n", 1},           {"wait 1\nwait x\n", 2}, {"wait 1\n\n# c\njump 1,2\n", 4},
      {"tap 1\n", 1},          {"tap @\n", 1},          {"tap @a//b\n", 1},
      {"until MainMenu\n", 1}, {"probe 1,2\n", 1},      {"probekey k float\n", 1},
      {"scrub 1,2 -3\n", 1},   {"drag 1,2\n", 1},       {"wait -1\n", 1},
      {"back now\n", 1},
  };
  for (auto& c : cases) {
    std::optional<host::ScriptError> err;
    host::parse_script(c.script, err);
    ASSERT_TRUE(err) << c.script;
    EXPECT_EQ(err->line, c.line) << c.script;
    EXPECT_FALSE(err->message.empty());
  }
}

// Runs the real host headless on a script; returns its exit status, trace and stderr.
struct HostRun {
  int status;
  std::vector<std::string> trace;
  std::string err;
};

// Blocks until the host has ended, then reads both output files before the folder is removed. The
// extra text goes into the shell command unquoted, so it may hold several options. The asset tree
// has just an empty misc folder, so scripts run here can't rely on game pictures.
HostRun run_station(const std::string& script, const std::string& extra = "") {
  auto dir = testing_support::make_temp_dir();
  std::filesystem::create_directories(dir / "assets" / "misc");
  { std::ofstream(dir / "s.txt") << script; }
  std::string cmd = std::string(STATION_BINARY) + " --headless --java-side none --assets " +
                    (dir / "assets").string() + " --script " + (dir / "s.txt").string() +
                    " --trace " + (dir / "t.jsonl").string() + " " + extra + " 2>" +
                    (dir / "err.txt").string();
  HostRun r;
  r.status = WEXITSTATUS(std::system(cmd.c_str()));
  std::ifstream t(dir / "t.jsonl");
  for (std::string line; std::getline(t, line);) r.trace.push_back(line);
  std::ifstream e(dir / "err.txt");
  r.err.assign(std::istreambuf_iterator<char>(e), {});
  std::filesystem::remove_all(dir);
  return r;
}

// Keeps the trace's order. The closing quote is part of the search, so "touch" does not match a
// longer event name that starts with it.
std::vector<std::string> only(const std::vector<std::string>& lines,
                              std::initializer_list<const char*> evs) {
  std::vector<std::string> out;
  for (auto& l : lines)
    for (auto ev : evs)
      if (l.find(std::string("\"ev\":\"") + ev + "\"") != std::string::npos) out.push_back(l);
  return out;
}

// A frame lasts 1/30 s, so a tap begins at 0.5 and ends at 0.5333. The drag of 0.1 s takes three
// frames for 30 units, giving x = 110, 120 and 130, and lifts one frame later. Both probes answer
// in the same frame: an absent key reads as 0 and an absent node as not found, and neither fails
// the run.
TEST(HeadlessHost, WritesTheTraceOfAScriptLineByLine) {
  HostRun r = run_station(
      "wait 0.5\n"
      "tap 10,20\n"
      "drag 100,100 130,100 0.1\n"
      "probekey nothing int\n"
      "probe @nowhere\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(only(r.trace, {"touch", "value", "probe"}),
            (std::vector<std::string>{
                R"({"t":0.5,"ev":"touch","phase":"began","x":10,"y":20})",
                R"({"t":0.5333,"ev":"touch","phase":"ended","x":10,"y":20})",
                R"({"t":0.5667,"ev":"touch","phase":"began","x":100,"y":100})",
                R"({"t":0.6,"ev":"touch","phase":"moved","x":110,"y":100})",
                R"({"t":0.6333,"ev":"touch","phase":"moved","x":120,"y":100})",
                R"({"t":0.6667,"ev":"touch","phase":"moved","x":130,"y":100})",
                R"({"t":0.7,"ev":"touch","phase":"ended","x":130,"y":100})",
                R"({"t":0.7333,"ev":"value","key":"nothing","value":0})",
                R"({"t":0.7333,"ev":"probe","path":"@nowhere","found":false})",
            }));
}

// A mistake in the text and a failure while running end alike, with status 2 and the script line.
// Tapping an absent node is therefore an error, while probing one is not.
TEST(HeadlessHost, ScriptErrorsExitTwoNamingTheLine) {
  struct Case {
    const char* script;
    const char* message;
  };
  const Case cases[] = {
      {"wait 1\nfly away\n", "line 2: unknown command fly"},
      {"wait 0.1\ntap @noSuchNode\n", "line 2: no node @noSuchNode"},
      {"until scene Nowhere 0.2\n", "line 1: scene Nowhere did not arrive"},
  };
  for (auto& c : cases) {
    HostRun r = run_station(c.script);
    EXPECT_EQ(r.status, 2) << c.script;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

// Status 2 means that the arguments are wrong, here an unknown option or a seed that is no number;
// status 1 means that they are fine but the asset folder does not exist.
TEST(HeadlessHost, BadUsageExitsTwoAndMissingAssetsOne) {
  std::string bin = STATION_BINARY;
  EXPECT_EQ(WEXITSTATUS(std::system((bin + " --bogus 2>/dev/null").c_str())), 2);
  EXPECT_EQ(WEXITSTATUS(std::system((bin + " --seed x 2>/dev/null").c_str())), 2);
  EXPECT_EQ(
      WEXITSTATUS(std::system((bin + " --headless --assets /nonexistent 2>/dev/null").c_str())), 1);
}

}  // namespace
