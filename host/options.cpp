/*
 * Turns the command line into Options and finds outputs that would land on another named file.
 * Each word is tried as a request for help or version, then as a switch, then as an option that
 * takes free text or a checked value; the last two use up the next word as well. Errors go back to
 * the caller as text, and nothing is printed here. clashing_files() works on the finished Options,
 * so it comes after parse_options().
 */
#include "host/options.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <iterator>
#include <string_view>
#include <system_error>

#include "host/numbers.h"

namespace host {

const char* const kVersion = STATION_VERSION;

const char* const kUsage =
    "usage: station [--headless] [--script FILE] [--trace FILE|-] [--shots DIR] [--data DIR]\n"
    "               [--assets DIR] [--java-side adfree|auto|none] [--seed N] [--seconds S] "
    "[--autoplay]\n"
    "               [--fullscreen] [--density 1|2] [--record FILE] [--mix FILE.wav]\n"
    "               [--help] [--version]\n"
    "Plays Station Jobs in a window, or headless on a fixed clock for tests and demos.\n"
    "  --headless            no window or sound, runs as fast as it can (default: a window on a "
    "display)\n"
    "  --script FILE         plays the commands in FILE (default: none, a person plays)\n"
    "  --trace FILE|-        writes what happens as JSON lines; - is standard output (default: "
    "none)\n"
    "  --shots DIR           where screenshots go (default: shots/ in the data folder; none "
    "headless)\n"
    "  --data DIR            writable folder (default: ~/.local/share/station-jobs; headless a "
    "fresh one)\n"
    "  --assets DIR          the built asset tree (default: found beside station or in its build "
    "tree)\n"
    "  --java-side adfree|auto|none\n"
    "                        who answers the Java side: ad-free, the stand-in, nobody (default: "
    "adfree)\n"
    "  --seed N              seeds the random choice of sound variants (default: 1)\n"
    "  --seconds S           stops at S s of game time (default: headless, 10 if no --script or "
    "--autoplay)\n"
    "  --autoplay            the built-in player plays all jobs, each stage shot in --shots "
    "(default: off)\n"
    "  --fullscreen          starts full screen; F11 toggles it (default: a 960 x 640 window)\n"
    "  --density 1|2         the pictures' pixels per design point; 2 shoots 1920 x 1280 "
    "(default:\n"
    "                        headless 1, a window's from its size)\n"
    "  --record FILE         writes every input as a script that replays headless (default: none)\n"
    "  --mix FILE.wav        headless: writes what the game plays, mixed on the game's clock, as "
    "a\n"
    "                        16-bit stereo WAV (default: none)\n"
    "  -h, --help            prints this and ends\n"
    "  --version             prints the version and ends\n";

namespace {

// The options that switch something on, and those that name a file or a folder.
struct FlagOption {
  std::string_view name;
  // A pointer to a member, so that a new switch needs a row in kFlags and no branch in the parser.
  bool Options::*field;
};
constexpr FlagOption kFlags[] = {{"--headless", &Options::headless},
                                 {"--fullscreen", &Options::fullscreen},
                                 {"--autoplay", &Options::autoplay}};
struct TextOption {
  std::string_view name;
  // An option listed in kTexts takes the next word as it stands, with no check of its content.
  std::string Options::*field;
};
constexpr TextOption kTexts[] = {{"--script", &Options::script}, {"--record", &Options::record},
                                 {"--mix", &Options::mix},       {"--trace", &Options::trace},
                                 {"--shots", &Options::shots},   {"--data", &Options::data},
                                 {"--assets", &Options::assets}};

// The options whose value is checked: `v` for option `a`; false, with `error`, when it does
// not fit.
bool read_checked(Options& o, const std::string& a, const std::string& v, std::string& error) {
  if (a == "--java-side") {
    if (v == "adfree")
      o.java_side = Options::JavaSide::ad_free;
    else if (v == "auto")
      o.java_side = Options::JavaSide::standin;
    else if (v == "none")
      o.java_side = Options::JavaSide::none;
    else
      error = "--java-side takes adfree, auto or none, not " + v;
  } else if (a == "--density") {
    if (v == "1" || v == "2")
      o.density = v == "1" ? 1 : 2;
    else
      error = "--density takes 1 or 2, not " + v;
  } else if (a == "--seed") {
    // from_chars stops at the first character it cannot use, so the end is compared too: 12x stops
    // at the x and is refused. An empty value gives an error code.
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), o.seed);
    if (ec != std::errc() || p != v.data() + v.size())
      error = "--seed takes a whole number, not " + v;
  } else {
    // Reached for --seconds alone, because the caller lets through only names that is_checked()
    // knows. A new checked option needs a branch above, or its value would be read as seconds.
    o.seconds = parse_number(v, 0, kMaxSeconds);
    if (!o.seconds)
      error = "--seconds takes a number of seconds from 0 to " + std::to_string(int(kMaxSeconds)) +
              ", not " + v;
  }
  // The error text decides the result, so it must be empty on entry: text left from an earlier
  // failure would refuse a good value.
  return error.empty();
}

// Must name the same options as the branches of read_checked(); one left out here is refused as
// unknown.
bool is_checked(const std::string& a) {
  return a == "--java-side" || a == "--density" || a == "--seed" || a == "--seconds";
}

}  // namespace

std::optional<Options> parse_options(int argc, char** argv, std::string& error) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help" || a == "-h" || a == "--version") {
      (a == "--version" ? o.version : o.help) = true;
      // Ends the parsing at once, so words after --help are not looked at, while a wrong word
      // before it has already failed.
      return o;
    }
    auto flag = std::find_if(std::begin(kFlags), std::end(kFlags),
                             [&](const FlagOption& f) { return f.name == a; });
    if (flag != std::end(kFlags)) {
      o.*(flag->field) = true;
      continue;
    }
    auto text = std::find_if(std::begin(kTexts), std::end(kTexts),
                             [&](const TextOption& t) { return t.name == a; });
    // Tested before the value is asked for, so an unknown last word is reported as unknown and not
    // as lacking a value.
    if (text == std::end(kTexts) && !is_checked(a)) {
      error = "unknown option " + a;
      return std::nullopt;
    }
    if (i + 1 >= argc) {
      error = a + " needs a value";
      return std::nullopt;
    }
    // Steps over the value, so that it is not read as an option itself. It is taken even if it
    // looks like one: --script --headless names a script called --headless. When an option is
    // repeated, the last value stands.
    std::string v = argv[++i];
    if (text != std::end(kTexts))
      o.*(text->field) = v;
    else if (!read_checked(o, a, v, error))
      return std::nullopt;
  }
  return o;
}

namespace {

// Whether two names given on the command line are one file, whether or not it exists yet.
bool same_file(const std::string& a, const std::string& b) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // Finds one file behind two names, such as a link and its target, but needs the files to exist.
  // An error here only leads on to the comparison of paths.
  if (fs::equivalent(a, b, ec) && !ec) return true;
  // Resolves the part of the path that exists and tidies the rest, so out/../a.txt and a.txt match
  // before a.txt has been written, provided out is no link.
  auto ca = fs::weakly_canonical(a, ec);
  // A path that cannot be resolved counts as a different file, so no clash is reported for it.
  if (ec) return false;
  auto cb = fs::weakly_canonical(b, ec);
  return !ec && ca == cb;
}

}  // namespace

// Compares each output with the other named files and returns a message for the first clash, or an
// empty string if there is none. The script is only read, so it counts just as a file that an
// output could overwrite.
std::string clashing_files(const Options& o) {
  struct Named {
    const char* option;
    std::string file;
    bool output;
  };
  // An empty name means the option was not given and is skipped below. A trace to - goes to
  // standard output, so it is made empty here and cannot clash.
  const Named files[] = {
      {"--script", o.script, false},
      {"--trace", o.trace == "-" ? std::string() : o.trace, true},
      {"--record", o.record, true},
  };
  for (const Named& out : files) {
    if (!out.output || out.file.empty()) continue;
    // Two outputs on one file are reported under the earlier row: --trace and --record both naming
    // a.txt gives a message that starts with --trace.
    for (const Named& other : files)
      if (&other != &out && !other.file.empty() && same_file(out.file, other.file))
        return std::string(out.option) + " " + out.file + " is the file of " + other.option +
               "; nothing is written";
  }
  return "";
}

}  // namespace host
