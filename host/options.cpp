#include "host/options.h"

#include <charconv>

#include "host/numbers.h"

namespace host {

const char* const kUsage =
    "usage: station [--headless] [--script FILE] [--trace FILE|-] [--shots DIR] [--data DIR]\n"
    "               [--assets DIR] [--java-side auto|none] [--seed N] [--seconds S] "
    "[--autoplay]\n"
    "               [--fullscreen] [--record FILE]\n";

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
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--script") {
      if (!value(o.script)) return std::nullopt;
    } else if (a == "--record") {
      if (!value(o.record)) return std::nullopt;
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
      if (v != "auto" && v != "none") {
        error = "--java-side takes auto or none, not " + v;
        return std::nullopt;
      }
      o.java_side = v == "auto";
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

}  // namespace host
