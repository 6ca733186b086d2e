/*
 * Checks the path of a play script from its text to the trace it leaves. Script text is parsed
 * into commands, a runner turns them into touches, waits and probes one frame at a time, and a
 * trace writer puts the resulting events into a file as JSON lines. The parser and the writer are
 * tested alone, the runner on a small scene with the events caught in memory, and the last tests
 * run the station executable in a child process and read its exit status, trace and stderr. Times
 * are counted in frames of 1/30 s throughout.
 */
#include "host/script.h"

#include <gtest/gtest.h>
#include <jansson.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>

#include "engine/action.h"
#include "engine/scene.h"
#include "host/script_runner.h"
#include "host/session.h"
#include "host/trace_writer.h"
#include "tests/support/fixture.h"

namespace {

// Every command of a checked script, as the runner reads them.
std::vector<host::Command> commands_of(const std::string& text,
                                       std::optional<host::ScriptError>& err) {
  host::Script script = host::parse_script(text, err);
  std::vector<host::Command> out;
  // The cursor holds the place between calls to next(), which gives nothing once the script is
  // through.
  host::Script::Cursor at;
  while (auto c = script.next(at)) out.push_back(*c);
  return out;
}

TEST(ScriptParse, EveryCommandOfTheFormat) {
  std::optional<host::ScriptError> err;
  auto cmds = commands_of(R"(# a comment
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
  // gtest evaluates the streamed text only when the check fails, which is when err holds something
  // to dereference.
  ASSERT_FALSE(err) << err->line << ": " << err->message;
  // The text has 19 lines; the comment and the blank line make no command.
  ASSERT_EQ(cmds.size(), 17u);
  EXPECT_EQ(cmds[0].line, 2);
  EXPECT_DOUBLE_EQ(cmds[0].seconds, 1.5);
  EXPECT_EQ(cmds[1].text, "MainMenu");
  EXPECT_DOUBLE_EQ(cmds[1].seconds, 20);
  EXPECT_EQ(cmds[3].points[0].names, std::vector<std::string>{"playBtn"});
  EXPECT_EQ(cmds[5].points[0].names, (std::vector<std::string>{"a", "b"}));
  // After a plus sign the numbers are an offset from the node's point; after a colon, as in the
  // moveto below, they are a point in the node's own space.
  EXPECT_EQ(cmds[5].points[0].xy, (eng::Vec2{5, -5}));
  EXPECT_TRUE(cmds[6].points[0].node_space);
  EXPECT_DOUBLE_EQ(cmds[7].seconds, 0.5);  // the default
  EXPECT_EQ(cmds[8].count, 40);
  // java takes the rest of its line as it stands, so a # in it starts no comment.
  EXPECT_EQ(cmds[9].text, R"({"calling_method_name":"x"} # not a comment)");
  EXPECT_EQ(cmds[15].type, "bool");
}

// The largest values each command takes; one past any of them is an error (below).
TEST(ScriptParse, TheLimitsThemselvesAreAccepted) {
  // The bounds are 86400 for seconds, 1000000 for a scrub's count and 100000 either way for a
  // coordinate. Zero seconds and zero moves are valid, and an offset may carry its own sign after
  // the plus.
  const char* const scripts[] = {
      "wait 86400\n",         "wait 0\n",
      "scrub 1,2 1000000\n",  "scrub 1,2 0\n",
      "tap 100000,-100000\n", "tap @a+-100000,100000\n",
      "moveto 1,2 86400\n",   "until scene A 86400\n",
  };
  for (const char* script : scripts) {
    std::optional<host::ScriptError> err;
    auto commands = commands_of(script, err);
    EXPECT_FALSE(err) << script << err->message;
    EXPECT_EQ(commands.size(), 1u) << script;
  }
}

TEST(ScriptParse, ErrorsNameTheirLine) {
  struct Case {
    const char* script;
    int line;
  };
  // Blank and comment lines count towards the line number, hence 4 for the jump. A scrub's count
  // has to be written as a plain whole number: 1e3 is refused although its value is in range. In
  // javaesc an unknown escape and a lone backslash at the end are errors.
  const Case cases[] = {
      {"wait\n", 1},
      {"wait 1\nwait x\n", 2},
      {"wait 1\n\n# c\njump 1,2\n", 4},
      {"tap 1\n", 1},
      {"tap @\n", 1},
      {"tap @a//b\n", 1},
      {"until MainMenu\n", 1},
      {"probe 1,2\n", 1},
      {"probekey k float\n", 1},
      {"scrub 1,2 -3\n", 1},
      {"drag 1,2\n", 1},
      {"wait -1\n", 1},
      {"back now\n", 1},
      // Numbers out of range or not finite.
      {"wait 7.2e7\n", 1},
      {"wait inf\n", 1},
      {"wait nan\n", 1},
      {"wait 1e30\n", 1},
      {"wait 86401\n", 1},
      {"until scene A inf\n", 1},
      {"tap nan,1\n", 1},
      {"tap 1,inf\n", 1},
      {"move 1e300,0\n", 1},
      {"tap @a+nan,0\n", 1},
      {"tap @a:0,-inf\n", 1},
      {"up 100001,0\n", 1},
      {"moveto 1,2 nan\n", 1},
      {"drag 1,2 3,4 1e9\n", 1},
      {"scrub 1,2 1000001\n", 1},
      {"scrub 1,2 99999999999\n", 1},
      {"scrub 1,2 1e3\n", 1},
      // Shot names stay in the shots folder.
      {"shot ../x\n", 1},
      {"shot /tmp/x\n", 1},
      {"shot a/b\n", 1},
      {"shot ..\n", 1},
      {"shot a\\b\n", 1},
      {"shot a\x7f\n", 1},
      {"wait 1\njavaesc {\"x\":1}\\q\n", 2},
      {"javaesc ends in a backslash\\\n", 1},
  };
  for (auto& c : cases) {
    std::optional<host::ScriptError> err;
    // The returned script is of no interest here; a bad text is known by err being set.
    host::parse_script(c.script, err);
    ASSERT_TRUE(err) << c.script;
    EXPECT_EQ(err->line, c.line) << c.script;
    EXPECT_FALSE(err->message.empty());
  }
}

// Blanks of any kind separate words and end `java`'s verb; a shot may be named in any script.
TEST(ScriptParse, TabsSeparateWordsAndAShotNameMayBeUtf8) {
  std::optional<host::ScriptError> err;
  // The words are parted by tabs, one line begins with a tab, and the last java has no text at
  // all.
  auto cmds = commands_of(
      "tap\t@playBtn\n\twait\t1\njava\t{\"x\":1}\njavaesc\t{\"y\":\\r}\nshot caf\xc3\xa9\njava\n",
      err);
  ASSERT_FALSE(err) << err->line << ": " << err->message;
  ASSERT_EQ(cmds.size(), 6u);
  EXPECT_EQ(cmds[0].verb, host::Verb::tap);
  EXPECT_EQ(cmds[0].points[0].names, std::vector<std::string>{"playBtn"});
  EXPECT_DOUBLE_EQ(cmds[1].seconds, 1);
  EXPECT_EQ(cmds[2].text, "{\"x\":1}");
  // javaesc decodes its escapes: the script holds a backslash and an r, the command a carriage
  // return. Plain java would keep both characters.
  EXPECT_EQ(cmds[3].text, "{\"y\":\r}");
  EXPECT_EQ(cmds[4].text, "caf\xc3\xa9");
  EXPECT_EQ(cmds[5].verb, host::Verb::java);
  // A bare java is still a command, with empty text.
  EXPECT_EQ(cmds[5].text, "");
}

// A script's line of any shape costs a few times its size to check, and an error names at most
// a readable part of it. Each is parsed in a process of its own, whose peak memory is its own.
TEST(ScriptParse, ALongLineOfAnyShapeCostsAFewTimesItsSizeAndItsErrorStaysShort) {
  // 20 MiB, which makes about ten million words of two bytes each. A parser that kept a string
  // object of 32 bytes per word would need some 320 MiB, far over the limit of three times the
  // script, about 60 MiB.
  constexpr size_t kSize = 20 << 20;
  std::string words;
  for (size_t i = 0; words.size() < kSize; ++i) words += "w ";
  struct Case {
    const char* name;
    std::string script;
  };
  const Case cases[] = {
      {"short words", "wait 1\nwait " + words + "\n"},
      {"one long word", "wait 1\n" + std::string(kSize, 'w') + "\n"},
      {"control characters", "wait 1\n" + std::string(kSize, '\x01') + "\n"},
      {"a long Java text", "java " + words + "\nwait x\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    // ru_maxrss is a peak that does not fall again, so in one process an earlier case would hide
    // the growth of a later one. The child leaves by _exit and never returns into gtest.
    pid_t pid = ::fork();
    if (pid == 0) {
      // The copy is made before the first reading, so that it is not counted as the parser's own
      // memory.
      std::string text = c.script;  // handed over, as a script file's text is
      rusage before{}, after{};
      ::getrusage(RUSAGE_SELF, &before);
      std::optional<host::ScriptError> err;
      host::parse_script(std::move(text), err);
      ::getrusage(RUSAGE_SELF, &after);
      // The report is the growth, a blank, and then the error's line and message, or "none". Linux
      // gives ru_maxrss in KiB.
      std::string report = std::to_string(after.ru_maxrss - before.ru_maxrss) + " " +
                           (err ? std::to_string(err->line) + " " + err->message : "none");
      (void)!::write(out[1], report.data(), report.size());
      ::_exit(0);
    }
    ::close(out[1]);
    std::string report;
    char block[512];
    // The read ends only when no write end is open, which is why the parent closes its own first.
    // Reading comes before waitpid: a message larger than the pipe's buffer would otherwise leave
    // the child stuck in write and the parent waiting for it.
    for (ssize_t n; (n = ::read(out[0], block, sizeof block)) > 0;) report.append(block, size_t(n));
    ::close(out[0]);
    ::waitpid(pid, nullptr, 0);
    size_t space = report.find(' ');
    ASSERT_NE(space, std::string::npos) << report;
    long grew_kb = std::stol(report.substr(0, space));
    std::string error = report.substr(space + 1);
    // KiB are shifted to bytes for the comparison. The error is cut to 200 characters, in case it
    // is the long line itself.
    EXPECT_LT(size_t(grew_kb) << 10, 3 * c.script.size()) << error.substr(0, 200);
    // The error's line number and the blank after it. A script that was wrongly accepted reports
    // "none" and fails here.
    EXPECT_EQ(error.substr(0, 2), "2 ");
    EXPECT_LT(error.size(), 300u);
  }
}

// Bytes above 0x7f are text like any other, whether char is signed (x86-64) or not (ARM).
TEST(ShotNames, AnyPrintableTextIsANameButNoPathOrControl) {
  struct Case {
    // A std::string, so that the name with a NUL inside keeps its length of 3; a char pointer
    // would end at the a.
    std::string name;
    bool ok;
  };
  // A name need not be valid UTF-8. Where char is signed, 0x80 is -128, so a plain comparison with
  // 0x20 would take it for a control character.
  const Case cases[] = {
      {"menu-1", true},
      {"caf\xc3\xa9", true},
      {"\xe2\x98\x83 train", true},
      {"\x80\xff", true},
      {"a\x1f", false},
      {"a\x7f", false},
      {std::string("a\0b", 3), false},
      {"", false},
      {"..", false},
      {"a/b", false},
      {"a\\b", false},
  };
  for (const auto& c : cases) EXPECT_EQ(host::shot_name_ok(c.name), c.ok) << c.name;
}

// The runner on a scene of the test's own: a layer shrunk for a banner (anchor (0, 0), scale y
// 0.86) holds "box", whose listener records the touches it takes in the layer's space.
class ScriptRunTest : public testing_support::EngineTest {
 protected:
  ScriptRunTest() : session(engine(), data_ / "shots") {
    auto scene = std::make_unique<eng::Scene>("Test");
    scene_ = scene.get();
    layer = scene->add(std::make_unique<eng::Layer>());
    layer->set_anchor({0, 0});
    layer->set_scale_y(0.86f);
    box = layer->add(std::make_unique<eng::Node>(), 3);
    // Scripts find the node by this name, as @box.
    box->set_name("box");
    box->set_size({100, 50});
    // Anchored at its middle and twice as wide, the box covers x 380 to 580 and y 295 to 345 in
    // the layer's space. The tap cases below are worked out from these edges.
    box->set_anchor({0.5f, 0.5f});
    box->set_position(480, 320);
    box->set_scale_x(2);
    box->set_opacity(128);
    eng::TouchHandlers h;
    h.began = [this](eng::Vec2 p) {
      // The touch arrives in the design area's space. Undoing the layer's scale makes it
      // comparable with the box's bounds: y 275.2 becomes 275.2 / 0.86 = 320.
      eng::Vec2 local = layer->to_local(p);
      // Declining the touch keeps it out of taken, which is how a miss shows.
      if (!box->bounds().contains(local)) return false;
      taken.push_back(local);
      return true;
    };
    engine().touches().add(*box, std::move(h));
    director().run_first(std::move(scene));
  }
  // The touch handler uses this, so the director is shut down before the members go.
  ~ScriptRunTest() override { director().shutdown(); }

  // Plays a script to its end; returns its error, if any.
  std::optional<host::ScriptError> play(const std::string& text) {
    std::optional<host::ScriptError> bad;
    auto commands = host::parse_script(text, bad);
    EXPECT_FALSE(bad) << text;
    // before_frame() gives the inputs of the coming frame and returns false at the script's end or
    // at an error, so no frame is stepped after either.
    host::ScriptRunner runner(session, commands);
    while (runner.before_frame()) session.frame();
    return runner.error();
  }
  // The touches of the trace as "frame phase x,y".
  std::vector<std::string> touch_log() const {
    std::vector<std::string> out;
    char line[96];
    for (auto& e : events("touch")) {
      // Times are in seconds, and a frame's time times 30 may fall just below a whole number, so
      // it is rounded rather than cut.
      std::snprintf(line, sizeof line, "%d %s %g,%g", int(std::lround(e.t * 30)),
                    e.str("phase").c_str(), std::get<double>(e.fields.at("x")),
                    std::get<double>(e.fields.at("y")));
      out.push_back(line);
    }
    return out;
  }

  host::Session session;
  eng::Scene* scene_;
  // Both pointers are into the scene the director has taken over; they own nothing.
  eng::Layer* layer;
  eng::Node* box;
  std::vector<eng::Vec2> taken;
};

TEST_F(ScriptRunTest, MovesGoFromTheCurrentPointOneAFrame) {
  struct Case {
    const char* script;
    std::vector<std::string> touches;
  };
  // A moveto of 0.1 s is 3 frames: from 110,100 to 140,130 it moves by 10,10 each, starting one
  // step along and ending on the target. A scrub swings 2 points to either side, right first, and
  // a scrub of 0 takes no frame.
  const Case cases[] = {
      {"down 100,100\nmove 110,100\nmoveto 140,130 0.1\nup\n",
       {"0 began 100,100", "1 moved 110,100", "2 moved 120,110", "3 moved 130,120",
        "4 moved 140,130", "5 ended 140,130"}},
      // After the finger is lifted the current point is where it ended.
      {"tap 10,10\nup 20,20\nmoveto 50,20 0.1\n",
       {"0 began 10,10", "1 ended 10,10", "2 ended 20,20", "3 moved 30,20", "4 moved 40,20",
        "5 moved 50,20"}},
      {"down 50,60\nscrub 50,60 4\nup\n",
       {"0 began 50,60", "1 moved 52,60", "2 moved 48,60", "3 moved 52,60", "4 moved 48,60",
        "5 ended 48,60"}},
      {"down 50,60\nscrub 50,60 0\ncancel\n", {"0 began 50,60", "1 cancelled 50,60"}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.script);
    trace_.clear();
    // The director's frame count runs on from case to case, so each case is measured from here.
    int64_t start = director().frames();
    EXPECT_FALSE(play(c.script));
    auto got = touch_log();
    for (auto& line : got) {  // frames counted from the start of this case
      // stoi stops at the blank, and the text from the blank on is kept: with a start of 30, "31
      // moved 52,60" becomes "1 moved 52,60".
      int frame = std::stoi(line);
      line = std::to_string(frame - start) + line.substr(line.find(' '));
    }
    EXPECT_EQ(got, c.touches);
  }
}

TEST_F(ScriptRunTest, TheLongestCommandsPassEveryFrameAndANodeAtNoPointStopsTheScript) {
  // Counted without stepping the game: a day of waiting, then a minute of moves.
  std::optional<host::ScriptError> bad;
  // The runner counts its own calls and not the session's clock, so the 2593800 frames can be
  // counted without playing them.
  host::ScriptRunner runner(session, host::parse_script("wait 86400\nmoveto 5,5 60\n", bad));
  ASSERT_FALSE(bad);
  int64_t frames = 0;
  while (runner.before_frame()) ++frames;
  EXPECT_EQ(frames, (86400 + 60) * 30);
  EXPECT_FALSE(runner.error());

  box->set_position(std::nanf(""), 0);
  auto err = play("wait 0.1\ntap @box\n");
  ASSERT_TRUE(err);
  EXPECT_EQ(err->line, 2);
  EXPECT_TRUE(taken.empty());
}

// Seconds become the nearest whole number of frames: a recording writes 1/30 s as 0.0333,
// which must come back as one frame, not none.
TEST_F(ScriptRunTest, SecondsRoundToTheNearestFrame) {
  struct Case {
    const char* script;
    int64_t frames;
  };
  // Seconds times 30, rounded: 0.0333 gives 0.999 and so 1, 0.06 gives 1.8 and so 2, 0.01 gives
  // 0.3 and so none. The drag has 2.997, so 3 moves, with a frame each for the down and the up.
  const Case cases[] = {
      {"wait 0.0333\n", 1},
      {"wait 0.06\n", 2},
      {"wait 0.3333\n", 10},
      {"wait 0.01\n", 0},
      {"moveto 5,5 0.3333\n", 10},
      {"drag 1,1 5,5 0.0999\n", 1 + 3 + 1},
      {"until scene Elsewhere 0.0333\n", 1},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.script);
    std::optional<host::ScriptError> bad;
    host::ScriptRunner runner(session, host::parse_script(c.script, bad));
    ASSERT_FALSE(bad);
    int64_t frames = 0;
    while (runner.before_frame()) ++frames;
    // The until ends by giving up, and before_frame() returns false for that as well, so it is
    // counted like the rest.
    EXPECT_EQ(frames, c.frames);
  }
}

TEST_F(ScriptRunTest, UntilSceneWaitsForTheEndOfTheFadeAndGivesUpAfterItsSeconds) {
  struct Case {
    const char* script;
    int error_line;  // 0: no error
    int64_t frames;  // when the script ended or failed
  };
  // A scene already there costs no frame, even with 0 seconds to wait. Otherwise the wait is 0.2 *
  // 30 = 6 frames, or 30 * 30 = 900 when no time is given.
  const Case cases[] = {
      {"until scene Test 0\n", 0, 0},
      {"until scene Elsewhere 0.2\n", 1, 6},
      {"wait 1\nuntil scene Elsewhere\n", 2, 30 + 900},  // 30 s unless told
      {"until scene Elsewhere 0\n", 1, 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.script);
    int64_t start = director().frames();
    auto err = play(c.script);
    EXPECT_EQ(err ? err->line : 0, c.error_line);
    if (err) {
      EXPECT_NE(err->message.find("scene Elsewhere did not arrive"), std::string::npos);
    }
    EXPECT_EQ(director().frames() - start, c.frames);
  }
  // A scene changed to from an action: done when its fade is over, not when it begins.
  box->run(eng::act::seq(eng::act::wait(0.2), eng::act::call([this] {
                           director().replace(std::make_unique<eng::Scene>("Next"));
                         })));
  int64_t start = director().frames();
  EXPECT_FALSE(play("until scene Next 2\n"));
  // 6 frames of the action's wait and 15 of the fade, well inside the 60 frames the script allows.
  EXPECT_EQ(director().frames() - start, 6 + 15);
  EXPECT_FALSE(director().in_transition());
}

TEST_F(ScriptRunTest, ProbesAndPointsGoThroughTheShrunkLayer) {
  // A probe of a node that does not exist is no script error, unlike a tap on one.
  EXPECT_FALSE(play("probe @box\nprobe @nothing\n"));
  auto probes = events("probe");
  ASSERT_EQ(probes.size(), 2u);
  // The position is where the node ends up on the design area, 320 * 0.86 = 275.2, while the
  // scales are the node's own: scaleY stays 1 in the shrunk layer. The values' types count as
  // well, so opacity and z must be whole numbers.
  const std::map<std::string, eng::TraceValue> found = {
      {"path", std::string("@box")},
      {"found", true},
      {"visible", true},
      {"x", double{480.0f}},
      {"y", double{320 * 0.86f}},
      {"scaleX", 2.0},
      {"scaleY", 1.0},
      {"opacity", int64_t{128}},
      {"z", int64_t{3}},
  };
  // Equal counts make sure that a field not listed above is noticed.
  ASSERT_EQ(probes[0].fields.size(), found.size());
  for (auto& [k, v] : found) {
    // Positions and scales pass through float arithmetic and get a tolerance; the other values
    // must match exactly.
    if (auto* d = std::get_if<double>(&v)) {
      EXPECT_NEAR(std::get<double>(probes[0].fields.at(k)), *d, 1e-3) << k;
    } else {
      EXPECT_EQ(probes[0].fields.at(k), v) << k;
    }
  }
  EXPECT_EQ(probes[1].fields, (std::map<std::string, eng::TraceValue>{
                                  {"path", std::string("@nothing")}, {"found", false}}));

  // Each tap reaches the box at this point of the layer's space, or misses it.
  struct Case {
    const char* script;
    bool taken;
    eng::Vec2 local;
  };
  // The corner is 480 - 100 * 2 / 2 = 380 and 320 - 50 / 2 = 295. An offset of 20 is added after
  // the layer's scale, so it is 20 / 0.86 = 23.3 in the layer and still inside the edge at 345. A
  // tap at y 320 is 372 in the layer and misses.
  const Case cases[] = {
      {"tap @box\n", true, {480, 320}},
      {"tap @box:0,0\n", true, {380, 295}},  // the box's own corner, at scale x 2
      {"tap @box+0,20\n", true, {480, 320 + 20 / 0.86f}},
      {"tap 480,320\n", false, {}},  // where the box would be without the banner room
      {"tap 480,275.2\n", true, {480, 320}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.script);
    taken.clear();
    EXPECT_FALSE(play(c.script));
    ASSERT_EQ(taken.size(), c.taken ? 1u : 0u);
    if (!c.taken) continue;
    EXPECT_NEAR(taken[0].x, c.local.x, 1e-2);
    EXPECT_NEAR(taken[0].y, c.local.y, 1e-2);
  }
}

TEST(TraceWriter, NumbersHaveAtMostFourDecimals) {
  struct Case {
    double t, x;
    const char* line;
  };
  // Ten hours in, the time still keeps its four decimals, which six significant digits could not
  // hold. A tiny negative number is written as 0, without a sign. 1e306 must come out whole:
  // multiplied by 10000 for rounding it would overflow a double.
  const Case cases[] = {
      {0, 10, R"({"t":0,"ev":"n","x":10})"},
      {16 / 30.0, 1 / 3.0, R"({"t":0.5333,"ev":"n","x":0.3333})"},
      {20 / 30.0, -2.5, R"({"t":0.6667,"ev":"n","x":-2.5})"},
      {36000 + 1 / 30.0, 0.0001, R"({"t":36000.0333,"ev":"n","x":0.0001})"},
      {1, 0.00004, R"({"t":1,"ev":"n","x":0})"},
      {1, -0.00004, R"({"t":1,"ev":"n","x":0})"},
      {1, 123456.78901, R"({"t":1,"ev":"n","x":123456.789})"},
      // Numbers JSON cannot hold are written as words.
      {1, NAN, R"({"t":1,"ev":"n","x":"nan"})"},
      {1, INFINITY, R"({"t":1,"ev":"n","x":"inf"})"},
      {1, -INFINITY, R"({"t":1,"ev":"n","x":"-inf"})"},
      {1, 1e306, R"({"t":1,"ev":"n","x":1e306})"},
  };
  auto dir = testing_support::make_temp_dir();
  double now = 0;
  {
    // The writer asks this clock for the time of each event, so now is set before each trace call.
    // The block ends the writer before the file is read.
    host::TraceWriter writer((dir / "t.jsonl").string(), [&now] { return now; });
    ASSERT_TRUE(writer.ok());
    for (auto& c : cases) {
      now = c.t;
      eng::trace("n", {{"x", c.x}});
    }
  }
  std::ifstream in(dir / "t.jsonl");
  for (auto& c : cases) {
    std::string line;
    // One event makes one line, in the order traced, so the cases can be walked again alongside
    // the file.
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(line, c.line);
  }
  std::filesystem::remove_all(dir);
}

TEST(TraceWriter, TextThatIsNotUtf8IsWrittenWithItsStrayBytesEscaped) {
  struct Case {
    std::string text;
    const char* line;
  };
  // Valid UTF-8 goes through untouched, and a stray byte becomes a backslash, an x and two hex
  // digits. JSON doubles that backslash, so the file shows two. A NUL is valid text and gets
  // JSON's own escape.
  const Case cases[] = {
      {"plain \xc3\xa9 \xf0\x9f\x9a\x82",
       "{\"t\":0,\"ev\":\"s\",\"text\":\"plain \xc3\xa9 \xf0\x9f\x9a\x82\"}"},
      {"a\xff", R"({"t":0,"ev":"s","text":"a\\xff"})"},
      {"\xc3", R"({"t":0,"ev":"s","text":"\\xc3"})"},                             // cut short
      {"\xc0\xaf", R"({"t":0,"ev":"s","text":"\\xc0\\xaf"})"},                    // overlong
      {"\xed\xa0\x80", R"({"t":0,"ev":"s","text":"\\xed\\xa0\\x80"})"},           // a surrogate
      {"\xf4\x90\x80\x80", R"({"t":0,"ev":"s","text":"\\xf4\\x90\\x80\\x80"})"},  // past U+10FFFF
      {"\xe2\x82\xac\x80 q\"", "{\"t\":0,\"ev\":\"s\",\"text\":\"\xe2\x82\xac\\\\x80 q\\\"\"}"},
      {std::string("n\0\xfe", 3), R"({"t":0,"ev":"s","text":"n\u0000\\xfe"})"},
  };
  auto dir = testing_support::make_temp_dir();
  {
    host::TraceWriter writer((dir / "t.jsonl").string(), [] { return 0.0; });
    ASSERT_TRUE(writer.ok());
    for (auto& c : cases) eng::trace("s", {{"text", c.text}});
  }
  std::ifstream in(dir / "t.jsonl");
  for (auto& c : cases) {
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(line, c.line);
  }
  std::filesystem::remove_all(dir);
}

// The trace's texts read back as the bytes that were traced, whatever they are: a run of
// backslashes before an x is odd where a byte was escaped, and even where the text had one.
TEST(TraceWriter, EveryByteSequenceReadsBackAsItWasTraced) {
  // Undoes the writer's escape on text already decoded from JSON. Before an x, n backslashes stand
  // for n / 2 real ones, and an odd one left over starts an escaped byte: three and then xff give
  // one backslash and the byte 0xff, while two and then x give one backslash and a plain x.
  auto read_back = [](const std::string& t) {
    std::string out;
    for (size_t i = 0; i < t.size();) {
      size_t run = t.find_first_not_of('\\', i);
      // A run that reaches the end of the text has no character after it; its length is then taken
      // up to the end.
      if (run == std::string::npos) run = t.size();
      size_t n = run - i;
      if (n == 0) {
        out += t[i++];
      } else if (run < t.size() && t[run] == 'x' && n % 2 == 1) {
        out.append(n / 2, '\\');
        out += char(std::stoi(t.substr(run + 1, 2), nullptr, 16));
        // Skips the x and its two hex digits.
        i = run + 3;
      } else if (run < t.size() && t[run] == 'x') {
        out.append(n / 2, '\\');
        i = run;
        out += t[i++];
      } else {
        // Backslashes that no x follows are not doubled by the writer, so they are taken as they
        // are.
        out.append(n, '\\');
        i = run;
      }
    }
    return out;
  };
  // Mostly the bytes that meet at the edges of the escape, and some of any value.
  const std::string edges = std::string("\\\\\\xxf0a\xff\xc3\xa9\x80\"\0", 14);
  // A fixed seed gives the same texts in each run, so a failure can be repeated.
  std::mt19937 random(30);
  std::vector<std::string> texts;
  for (int i = 0; i < 4000; ++i) {
    std::string text(random() % 12, ' ');
    // One text in four takes bytes of any value, the others only bytes from edges. Three of its 14
    // are backslashes and two are x, so runs of backslashes before an x come up often.
    for (char& ch : text) ch = i % 4 == 3 ? char(random()) : edges[random() % edges.size()];
    texts.push_back(text);
  }
  auto dir = testing_support::make_temp_dir();
  {
    host::TraceWriter writer((dir / "t.jsonl").string(), [] { return 0.0; });
    ASSERT_TRUE(writer.ok());
    for (auto& text : texts) eng::trace("s", {{"text", text}});
  }
  std::ifstream in(dir / "t.jsonl");
  int wrong = 0;
  for (auto& text : texts) {
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    json_error_t error;
    // Jansson refuses a NUL inside a string unless it is told to allow it.
    json_t* event = json_loads(line.c_str(), JSON_ALLOW_NUL, &error);
    ASSERT_NE(event, nullptr) << line << ": " << error.text;
    json_t* traced = json_object_get(event, "text");
    // The length is asked for because the text may hold a NUL. The string belongs to event, so it
    // is copied before event is released.
    std::string back =
        read_back(std::string(json_string_value(traced), json_string_length(traced)));
    json_decref(event);
    // Every mismatch is counted but only the first five are printed.
    if (back != text && ++wrong <= 5) ADD_FAILURE() << "traced as " << line;
  }
  EXPECT_EQ(wrong, 0);
  std::filesystem::remove_all(dir);
}

// Runs the real host headless on a script; returns its exit status, trace and stderr.
struct HostRun {
  int status;
  std::vector<std::string> trace;
  std::string err;
};

HostRun run_station(const std::string& script, const std::string& extra = "") {
  auto dir = testing_support::make_temp_dir();
  // The asset folder has to exist, or the host ends with status 1. An empty tree is enough for
  // these scripts, which need no art.
  std::filesystem::create_directories(dir / "assets" / "misc");
  { std::ofstream(dir / "s.txt") << script; }
  // The paths go to the shell unquoted, so the temporary folder's name must hold no blanks.
  std::string cmd = std::string(STATION_BINARY) + " --headless --java-side none --assets " +
                    (dir / "assets").string() + " --script " + (dir / "s.txt").string() +
                    " --trace " + (dir / "t.jsonl").string() + " " + extra + " 2>" +
                    (dir / "err.txt").string();
  HostRun r;
  // std::system returns a wait status, from which the exit code has to be taken.
  r.status = WEXITSTATUS(std::system(cmd.c_str()));
  // If the host left no trace, the stream does not open and the list stays empty; a script refused
  // before the play relies on that.
  std::ifstream t(dir / "t.jsonl");
  for (std::string line; std::getline(t, line);) r.trace.push_back(line);
  std::ifstream e(dir / "err.txt");
  r.err.assign(std::istreambuf_iterator<char>(e), {});
  std::filesystem::remove_all(dir);
  return r;
}

// Keeps the lines whose event is one of evs, in the trace's order, by looking for the field's text
// as the writer spells it, without blanks.
std::vector<std::string> only(const std::vector<std::string>& lines,
                              std::initializer_list<const char*> evs) {
  std::vector<std::string> out;
  for (auto& l : lines)
    for (auto ev : evs)
      if (l.find(std::string("\"ev\":\"") + ev + "\"") != std::string::npos) out.push_back(l);
  return out;
}

TEST(HeadlessHost, WritesTheTraceOfAScriptLineByLine) {
  HostRun r = run_station(
      "wait 0.5\n"
      "tap 10,20\n"
      "drag 100,100 130,100 0.1\n"
      "probekey nothing int\n"
      "probe @nowhere\n");
  ASSERT_EQ(r.status, 0) << r.err;
  // The wait takes 15 frames, so the tap begins at 0.5 and ends one frame later. The drag uses
  // five frames: down, three moves, up. The probes use none, so both carry the same time, 22/30 =
  // 0.7333. A key that was never set reads as 0.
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

TEST(HeadlessHost, AScriptWithWindowsLineEndsPlaysAsItsTwin) {
  const std::string lf =
      "# a comment\n"
      "wait 0.5\n"
      "java {\"calling_method_name\":\"returnFromUnity\","
      "\"calling_method_params\":{\"bundleid\":\"20\"}}\n"
      "tap 10,20\n"
      "probekey video20Viewed bool\n";
  std::string crlf;
  // Puts a carriage return before each line feed and changes nothing else.
  for (char ch : lf) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
  HostRun twin = run_station(lf), windows = run_station(crlf);
  ASSERT_EQ(twin.status, 0) << twin.err;
  ASSERT_EQ(windows.status, 0) << windows.err;
  // Without a received Java message in the trace, two runs that both dropped it would count as
  // equal.
  ASSERT_FALSE(only(twin.trace, {"receive"}).empty());
  EXPECT_EQ(windows.trace, twin.trace);
}

TEST(HeadlessHost, ScriptErrorsExitTwoNamingTheLine) {
  struct Case {
    const char* script;
    const char* message;
    const char* traced;  // the error event's start when the script failed while running
  };
  // The first three scripts fail the check before anything is played, so not even their valid
  // first line leaves a trace. The last two fail while running, at 3 and 6 frames, and leave an
  // error event with that time; the exit status is 2 either way.
  const Case cases[] = {
      {"wait 1\nfly away\n", "line 2: unknown command fly", nullptr},
      {"wait 1\nfly away\nswim\n", "line 2: unknown command fly", nullptr},
      {"wait 1\ntap\t1,2\tjunk\n", "line 2: tap takes one point", nullptr},
      {"wait 0.1\ntap @noSuchNode\n", "line 2: no node @noSuchNode",
       R"({"t":0.1,"ev":"error","text":")"},
      {"until scene Nowhere 0.2\n", "line 1: scene Nowhere did not arrive",
       R"({"t":0.2,"ev":"error","text":")"},
  };
  for (auto& c : cases) {
    HostRun r = run_station(c.script);
    EXPECT_EQ(r.status, 2) << c.script;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    auto errors = only(r.trace, {"error"});
    if (!c.traced) {
      EXPECT_TRUE(r.trace.empty()) << c.script;
      continue;
    }
    ASSERT_FALSE(errors.empty()) << c.script;
    // rfind with position 0 can match only at the start, so the event has to begin with the given
    // text.
    EXPECT_EQ(errors.back().rfind(c.traced, 0), 0u) << errors.back();
    EXPECT_NE(errors.back().find(c.message), std::string::npos) << errors.back();
  }
}

TEST(HeadlessHost, BadUsageExitsTwoAndMissingAssetsOne) {
  struct Case {
    const char* flags;
    int status;
  };
  // Bad flags, and files for the script or the trace that cannot be used, give 2; only the missing
  // asset folder gives 1. The seconds have the same limit of 86400 as in a script. With --seconds
  // 0 a run that ignored the unusable trace would end at once, with another status.
  const Case cases[] = {
      {"--bogus", 2},
      {"--seed x", 2},
      {"--seed -1", 2},
      {"--seconds -1", 2},
      {"--seconds soon", 2},
      {"--seconds inf", 2},
      {"--seconds nan", 2},
      {"--seconds 1e308", 2},
      {"--seconds 86401", 2},
      {"--headless --script /tmp", 2},  // a folder, not a script
      {"--java-side maybe", 2},
      {"--headless --trace", 2},  // a flag without its value
      {"--headless --script /nonexistent/s.txt", 2},
      {"--headless --trace /nonexistent/t.jsonl --seconds 0", 2},
      {"--headless --assets /nonexistent", 1},
  };
  for (auto& c : cases) {
    std::string cmd = std::string(STATION_BINARY) + " " + c.flags + " 2>/dev/null";
    EXPECT_EQ(WEXITSTATUS(std::system(cmd.c_str())), c.status) << c.flags;
  }
}

TEST(HeadlessHost, SecondsEndTheRunAndDataHoldsTheKeys) {
  // The second probe would come at 1.5 s, after the run's end at 1 s, so only the first leaves a
  // value. Being cut short by --seconds is no error.
  HostRun cut = run_station("wait 0.5\nprobekey a int\nwait 1\nprobekey b int\n", "--seconds 1");
  EXPECT_EQ(cut.status, 0) << cut.err;
  auto values = only(cut.trace, {"value"});
  ASSERT_EQ(values.size(), 1u);
  EXPECT_NE(values[0].find(R"("key":"a")"), std::string::npos);

  // The key-value file goes into --data, where a later run would find it.
  auto data = testing_support::make_temp_dir();
  // The data folder is the test's own, since run_station() removes the one it makes before it
  // returns.
  ASSERT_EQ(run_station(R"(java {"calling_method_name":"returnFromUnity",)"
                        R"("calling_method_params":{"bundleid":"20"}})"
                        "\n",
                        "--data " + data.string())
                .status,
            0);
  json_error_t error;
  json_t* keys = json_load_file((data / "station-keys.json").c_str(), 0, &error);
  ASSERT_NE(keys, nullptr) << error.text;
  // The Java message's bundleid of 20 sets this key. A missing key gives a null here, which
  // json_is_true takes as not true.
  EXPECT_TRUE(json_is_true(json_object_get(keys, "video20Viewed")));
  json_decref(keys);
  std::filesystem::remove_all(data);
}

}  // namespace
