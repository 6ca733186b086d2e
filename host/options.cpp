#include "host/options.h"

#include <charconv>
#include <filesystem>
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

std::optional<Options> parse_options(int argc, char** argv, std::string& error) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        error = a + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      o.help = true;
      return o;
    } else if (a == "--version") {
      o.version = true;
      return o;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--script") {
      if (!value(o.script)) return std::nullopt;
    } else if (a == "--record") {
      if (!value(o.record)) return std::nullopt;
    } else if (a == "--mix") {
      if (!value(o.mix)) return std::nullopt;
    } else if (a == "--trace") {
      if (!value(o.trace)) return std::nullopt;
    } else if (a == "--shots") {
      if (!value(o.shots)) return std::nullopt;
    } else if (a == "--data") {
      if (!value(o.data)) return std::nullopt;
    } else if (a == "--assets") {
      if (!value(o.assets)) return std::nullopt;
    } else if (a == "--java-side") {
      if (!value(v)) return std::nullopt;
      if (v == "adfree") {
        o.java_side = Options::JavaSide::ad_free;
      } else if (v == "auto") {
        o.java_side = Options::JavaSide::standin;
      } else if (v == "none") {
        o.java_side = Options::JavaSide::none;
      } else {
        error = "--java-side takes adfree, auto or none, not " + v;
        return std::nullopt;
      }
    } else if (a == "--density") {
      if (!value(v)) return std::nullopt;
      if (v != "1" && v != "2") {
        error = "--density takes 1 or 2, not " + v;
        return std::nullopt;
      }
      o.density = v == "1" ? 1 : 2;
    } else if (a == "--seed") {
      if (!value(v)) return std::nullopt;
      auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), o.seed);
      if (ec != std::errc() || p != v.data() + v.size()) {
        error = "--seed takes a whole number, not " + v;
        return std::nullopt;
      }
    } else if (a == "--seconds") {
      if (!value(v)) return std::nullopt;
      o.seconds = parse_number(v, 0, kMaxSeconds);
      if (!o.seconds) {
        error = "--seconds takes a number of seconds from 0 to " +
                std::to_string(int(kMaxSeconds)) + ", not " + v;
        return std::nullopt;
      }
    } else {
      error = "unknown option " + a;
      return std::nullopt;
    }
  }
  return o;
}

namespace {

// Whether two names given on the command line are one file, whether or not it exists yet.
bool same_file(const std::string& a, const std::string& b) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::equivalent(a, b, ec) && !ec) return true;
  auto ca = fs::weakly_canonical(a, ec);
  if (ec) return false;
  auto cb = fs::weakly_canonical(b, ec);
  return !ec && ca == cb;
}

}  // namespace

std::string clashing_files(const Options& o) {
  struct Named {
    const char* option;
    std::string file;
    bool output;
  };
  const Named files[] = {
      {"--script", o.script, false},
      {"--trace", o.trace == "-" ? std::string() : o.trace, true},
      {"--record", o.record, true},
  };
  for (const Named& out : files) {
    if (!out.output || out.file.empty()) continue;
    for (const Named& other : files)
      if (&other != &out && !other.file.empty() && same_file(out.file, other.file))
        return std::string(out.option) + " " + out.file + " is the file of " + other.option +
               "; nothing is written";
  }
  return "";
}

}  // namespace host
