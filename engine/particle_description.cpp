/*
 * Turns particle description text into a ParticleDescription. The parser cuts the text into lines,
 * splits each at its '=' and looks the key up in a table of setters, which check the value and
 * store it. A setter that returns false leads to a report carrying the hint stored beside it, and
 * parsing goes on with the next line. Loading goes through the engine's particle file store, which
 * calls the reader given here, and hands the caller its own copy.
 */
#include "engine/particle_description.h"

#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <vector>

#include "engine/engine.h"
#include "engine/parse_float.h"
#include "engine/trace.h"

namespace eng {
namespace {

// Returns a view into the same text, so it is valid only as long as that text. Cutting '\r' lets
// files with Windows line ends parse like others: " rate \r" becomes "rate".
std::string_view trim(std::string_view s) {
  size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
  return a == std::string_view::npos ? std::string_view() : s.substr(a, b - a + 1);
}

// The numbers of a value, each within [lo, hi]; nothing when one is not such a number.
std::optional<std::vector<float>> numbers(std::string_view s, size_t count, float lo, float hi) {
  std::vector<float> out;
  while (!(s = trim(s)).empty()) {
    size_t end = s.find_first_of(" \t");
    auto word = s.substr(0, end);
    auto f = parse_float(word);
    // Written as a negated range test so that NaN, which parse_float() can return, is refused too:
    // every comparison with it is false.
    if (!f || !(*f >= lo && *f <= hi)) return std::nullopt;
    out.push_back(*f);
    s = end == std::string_view::npos ? std::string_view() : s.substr(end);
  }
  // Too few and too many are both errors. For a count of 2, "90 15" gives {90, 15}, while "90" and
  // "90 15 3" give nothing.
  if (out.size() != count) return std::nullopt;
  return out;
}

using Setter = std::function<bool(ParticleDescription&, std::string_view)>;

// Makes a setter for one field, chosen by member pointer. Both numbers must lie within lo and hi,
// the spread as well as the value. The field is written only when both are good, so a bad line
// leaves no half-set pair.
Setter spread(ParticleDescription::Spread ParticleDescription::*field, float lo, float hi) {
  return [=](ParticleDescription& d, std::string_view v) {
    auto n = numbers(v, 2, lo, hi);
    if (n) d.*field = {(*n)[0], (*n)[1]};
    return n.has_value();
  };
}

Setter pair(Vec2 ParticleDescription::*field, float lo, float hi) {
  return [=](ParticleDescription& d, std::string_view v) {
    auto n = numbers(v, 2, lo, hi);
    if (n) d.*field = {(*n)[0], (*n)[1]};
    return n.has_value();
  };
}

// Channels stay floats, so fractions such as 127.5 are accepted and kept.
Setter rgba(ParticleDescription::Rgba ParticleDescription::*field) {
  return [=](ParticleDescription& d, std::string_view v) {
    auto n = numbers(v, 4, 0, 255);
    if (n) d.*field = {(*n)[0], (*n)[1], (*n)[2], (*n)[3]};
    return n.has_value();
  };
}

// Built once, on first use. The keys are views of string literals, which last as long as the
// program; a key made from a temporary string would dangle. The text in each entry is what an
// error message shows as the expected form.
const std::map<std::string_view, std::pair<Setter, const char*>>& setters() {
  using D = ParticleDescription;
  static const std::map<std::string_view, std::pair<Setter, const char*>> table = {
      {"duration",
       {[](D& d, std::string_view v) {
          auto n = numbers(v, 1, -1, 3600);
          // The range check lets through everything from -1 up, so the values between -1 and 0 are
          // refused here: -0.5 is an error, while -1 and 0 are accepted.
          if (n && (*n)[0] < 0 && (*n)[0] != -1) return false;
          if (n) d.duration = (*n)[0];
          return n.has_value();
        },
        "seconds, or -1 for endless"}},
      {"rate",
       {[](D& d, std::string_view v) {
          auto n = numbers(v, 1, 0, 5000);
          if (n) d.rate = (*n)[0];
          return n.has_value();
        },
        "particles per second, 0..5000"}},
      {"max",
       {[](D& d, std::string_view v) {
          auto n = numbers(v, 1, 1, 5000);
          // A fraction is cut off, so 2.7 becomes 2; the lower limit of 1 keeps the result from
          // reaching 0.
          if (n) d.max = int((*n)[0]);
          return n.has_value();
        },
        "a count 1..5000"}},
      {"lifetime", {spread(&D::lifetime, 0, 60), "seconds and spread, 0..60"}},
      {"speed", {spread(&D::speed, -10000, 10000), "speed and spread"}},
      {"angle", {spread(&D::angle, -3600, 3600), "degrees and spread"}},
      {"area", {pair(&D::area, 0, 10000), "half width and half height"}},
      {"gravity", {pair(&D::gravity, -100000, 100000), "x and y"}},
      {"start_size", {spread(&D::start_size, 0, 1000), "points and spread, 0..1000"}},
      {"end_size", {spread(&D::end_size, 0, 1000), "points and spread, 0..1000"}},
      {"start_color", {rgba(&D::start_color), "r g b a, each 0..255"}},
      {"end_color", {rgba(&D::end_color), "r g b a, each 0..255"}},
      {"texture",
       {[](D& d, std::string_view v) {
          // Only the ends are trimmed, so a name may contain spaces.
          d.texture = std::string(trim(v));
          return !d.texture.empty();
        },
        "an image name"}},
  };
  return table;
}

}  // namespace

// A key given twice takes the later good value, as each line is applied in turn to the same
// description.
ParticleDescription parse_particle_description(std::string_view text, const std::string& label) {
  ParticleDescription d;
  int number = 0;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // Without a final newline the last line is the whole rest, and the empty remainder ends the
    // loop.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // Counted before blank and comment lines are skipped, so reported numbers match those in an
    // editor.
    ++number;
    // A '#' starts a comment anywhere, even inside a value: "rate = 20 # slow" leaves "rate = 20
    // ", and a texture name cannot contain one.
    if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    if (trim(line).empty()) continue;
    auto where = "particle file " + label + " line " + std::to_string(number) + ": ";
    // The first '=' separates key and value, so any later one belongs to the value.
    size_t eq = line.find('=');
    if (eq == std::string_view::npos) {
      report_error(where + "expected key = value");
      continue;
    }
    auto key = trim(line.substr(0, eq));
    auto it = setters().find(key);
    if (it == setters().end()) {
      report_error(where + "unknown key '" + std::string(key) + "'");
      continue;
    }
    if (!it->second.first(d, line.substr(eq + 1)))
      report_error(where + "bad value for " + std::string(key) + " (" + it->second.second + ")");
  }
  return d;
}

std::optional<ParticleDescription> load_particle_description(const std::string& name) {
  auto read = [](const std::string& name, const std::optional<std::filesystem::path>& path)
      -> std::shared_ptr<const ParticleDescription> {
    std::ifstream in;
    // With no path the stream stays closed, so an unresolved name and a file that cannot be opened
    // share the report below.
    if (path) in.open(*path, std::ios::binary);
    if (!in.is_open()) {
      report_error("particle file not found: " + name);
      return nullptr;
    }
    // Descriptions are a few lines; a huge file is not one.
    std::string text;
    text.resize(64 * 1024);
    in.read(text.data(), std::streamsize(text.size()));
    text.resize(size_t(in.gcount()));
    // The end-of-file flag is set only when the read runs out before filling the buffer. A file of
    // 65535 bytes passes; one of exactly 65536 fills it and is refused.
    if (!in.eof()) {
      report_error("particle file " + name + ": too large to be a description");
      return nullptr;
    }
    return std::make_shared<const ParticleDescription>(parse_particle_description(text, name));
  };
  auto d = engine().particle_files().get(name, read);
  // Copied because the stored description is const and shared; the caller may change or move from
  // its own.
  return d ? std::optional(*d) : std::nullopt;
}

}  // namespace eng
