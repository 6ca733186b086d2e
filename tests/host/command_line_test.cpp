// station's own command line: help, version and bad usage, through the real executable.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <string>

#include "tests/support/fixture.h"

namespace {

namespace fs = std::filesystem;

struct Ran {
  int status;
  std::string out, err;
};

// The arguments pass through the shell unquoted, so spaces separate them and a path containing one
// would be split. Both outputs are read into strings before the folder is removed.
Ran run_station(const std::string& args) {
  auto dir = testing_support::make_temp_dir();
  std::string cmd = std::string(STATION_BINARY) + " " + args + " >" + (dir / "out").string() +
                    " 2>" + (dir / "err").string();
  int status = WEXITSTATUS(std::system(cmd.c_str()));
  auto text = [&](const char* name) {
    std::ifstream in(dir / name);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  Ran ran{status, text("out"), text("err")};
  fs::remove_all(dir);
  return ran;
}

// Text without a newline is returned whole, since substr accepts npos as its length.
std::string first_line(const std::string& text) {
  return text.substr(0, text.find('\n'));
}

TEST(CommandLine, HelpAndVersionEndAtOnceAndBadUsageEndsWithTheUsage) {
  const std::string usage = "usage: station [--headless] [--script FILE]";
  // The case with --bogus after --help expects success: asking for help wins over a bad option
  // that follows it.
  struct {
    const char* args;
    int status;
    std::string out;  // the start of standard output's first line
    std::string err;  // the whole first line of standard error
  } cases[] = {
      {"--help", 0, usage, ""},
      {"-h", 0, usage, ""},
      {"--headless --help --bogus", 0, usage, ""},
      {"--version", 0, std::string("station ") + STATION_VERSION, ""},
      {"--bogus", 2, "", "station: unknown option --bogus"},
      {"--seed x", 2, "", "station: --seed takes a whole number, not x"},
      {"--density 3", 2, "", "station: --density takes 1 or 2, not 3"},
      {"--trace", 2, "", "station: --trace needs a value"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.args);
    auto ran = run_station(c.args);
    EXPECT_EQ(ran.status, c.status);
    EXPECT_TRUE(first_line(ran.out).starts_with(c.out)) << ran.out;
    // Every string starts with an empty one, so the prefix check above proves nothing for these
    // cases; standard output must be wholly empty.
    if (c.out.empty()) {
      EXPECT_EQ(ran.out, "");
    }
    EXPECT_EQ(first_line(ran.err), c.err);
    if (c.status == 2) {
      // The usage has to begin right after the first line. Were there no newline, npos + 1 would
      // wrap to 0 and the whole text would be compared.
      EXPECT_TRUE(ran.err.substr(ran.err.find('\n') + 1).starts_with(usage));
    }
  }
}

// An output named like an input or another output, by any name of the same file, stops the run
// before anything is written.
TEST(CommandLine, AnOutputNamingAnInputOrAnotherOutputIsRefusedBeforeAnythingIsWritten) {
  auto dir = testing_support::make_temp_dir();
  const std::string script = (dir / "s.txt").string(), out = (dir / "out.txt").string();
  std::ofstream(script) << "wait 0.1\n";
  fs::create_symlink(script, dir / "link.txt");
  struct Case {
    std::string args;
    std::string said;
  };
  // The clashes are the same path, the same file through a "." step, the same file through a
  // symbolic link, and two outputs sharing one new file. The first three can be told by the file
  // behind the name, not by the text of the path alone.
  const Case cases[] = {
      {"--script " + script + " --trace " + script,
       "station: --trace " + script + " is the file of --script; nothing is written"},
      {"--script " + script + " --record " + (dir / "." / "s.txt").string(),
       "is the file of --script"},
      {"--script " + script + " --trace " + (dir / "link.txt").string(), "is the file of --script"},
      {"--script " + script + " --record " + out + " --trace " + out,
       "station: --trace " + out + " is the file of --record; nothing is written"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    auto ran = run_station("--headless " + c.args);
    EXPECT_EQ(ran.status, 2);
    // Exactly one line is expected, so this refusal comes without the usage text that follows a
    // bad option.
    EXPECT_EQ(std::count(ran.err.begin(), ran.err.end(), '\n'), 1) << ran.err;
    EXPECT_NE(ran.err.find(c.said), std::string::npos) << ran.err;
    // The script must still hold its one command: opening it for output would have emptied it.
    std::ifstream in(script);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "wait 0.1\n");
    EXPECT_FALSE(fs::exists(out));
  }
  // The counterpart that must succeed: distinct files, with - given for the trace. It shows that
  // the refusals above come from the clash and not from the options themselves.
  EXPECT_EQ(run_station("--headless --script " + script + " --trace - --record " + out).status, 0);
  fs::remove_all(dir);
}

TEST(CommandLine, TheHelpHasALineForEveryOptionOfItsSynopsisAndIsTheReadmes) {
  std::string help = run_station("--help").out;
  // The synopsis is the part before the line starting with Plays. If that line were reworded away,
  // find would give npos and the whole help would be searched.
  std::string synopsis = help.substr(0, help.find("\nPlays"));
  std::set<std::string> listed, described;
  // The first pattern takes --script from "[--script FILE]"; the second takes --help from a line
  // indented by two spaces, "  -h, --help". Group 1 is the long name in both, so the two sets can
  // be compared.
  std::regex option(R"(\[(--[a-z-]+))"), line(R"(\n  (?:-h, )?(--[a-z-]+))");
  for (std::sregex_iterator i(synopsis.begin(), synopsis.end(), option), end; i != end; ++i)
    listed.insert((*i)[1]);
  for (std::sregex_iterator i(help.begin(), help.end(), line), end; i != end; ++i)
    described.insert((*i)[1]);
  // Keeps the comparison below from passing on two empty sets. An option added to the synopsis
  // needs this number raised.
  EXPECT_EQ(listed.size(), 16u);
  EXPECT_EQ(described, listed);
  // The README shows the same text.
  std::ifstream in(STATION_README);
  std::string readme(std::istreambuf_iterator<char>(in), {});
  // The help must stand in the README as a fenced block of its own, character for character, so
  // any change to the help text has to be made there too.
  EXPECT_NE(readme.find("```\n" + help + "```\n"), std::string::npos) << help;
}

}  // namespace
