#pragma once
// The command line of `station`.
#include <cstdint>
#include <optional>
#include <string>

namespace host {

struct Options {
  bool headless = false;
  std::string script;
  std::string trace;  // "-" is standard output
  std::string record;
  std::string mix;    // headless: the WAV file the game's sound is mixed into
  std::string shots;  // empty: a headless run writes no screenshot
  std::string data;
  std::string assets;
  // Who answers the Java side's messages (host/java_standin.h).
  enum class JavaSide {
    ad_free,  // no value given: a person plays, there is no advertising to stand in for
    standin,  // "auto": the desktop stand-in, banner and cards included, for tests and demos
    none,     // nothing answers
  };
  JavaSide java_side = JavaSide::ad_free;
  uint32_t seed = 1;
  std::optional<double> seconds;
  bool autoplay = false;
  bool fullscreen = false;
  // Pixels per design point of the pictures drawn; none: a window's follow its size, a
  // headless run's are 1.
  std::optional<int> density;
  bool help = false;     // print kUsage and end
  bool version = false;  // print kVersion and end
};

// Parses argv; on bad usage returns nothing and sets `error`. --help, -h and --version end the
// parsing: what follows them is not read.
std::optional<Options> parse_options(int argc, char** argv, std::string& error);
// An error naming the first output (--trace, --record) that names the same file as an input
// (--script) or another output, which writing it would destroy; "" when there is none.
std::string clashing_files(const Options& o);
extern const char* const kUsage;
extern const char* const kVersion;  // the project's version, from the build

}  // namespace host
