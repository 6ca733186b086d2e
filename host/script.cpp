#include "host/script.h"

#include <sstream>

#include "host/numbers.h"
#include "host/session.h"

namespace host {
namespace {

// Scrubbing is one move a frame; a million is over nine hours of game time.
constexpr int64_t kMaxScrubs = 1000000;

bool parse_pair(const std::string& s, eng::Vec2& out) {
  auto comma = s.find(',');
  if (comma == std::string::npos) return false;
  auto x = parse_number(s.substr(0, comma), -kMaxCoordinate, kMaxCoordinate);
  auto y = parse_number(s.substr(comma + 1), -kMaxCoordinate, kMaxCoordinate);
  if (!x || !y) return false;
  out = {float(*x), float(*y)};
  return true;
}

std::vector<std::string> split_words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

}  // namespace

std::optional<PointSpec> parse_point(const std::string& word) {
  PointSpec p;
  if (word.empty()) return std::nullopt;
  if (word[0] != '@') {
    if (!parse_pair(word, p.xy)) return std::nullopt;
    return p;
  }
  p.at_node = true;
  std::string rest = word.substr(1);
  auto mark = rest.find_first_of("+:");
  p.path = rest.substr(0, mark);
  if (mark != std::string::npos) {
    p.node_space = rest[mark] == ':';
    if (!parse_pair(rest.substr(mark + 1), p.xy)) return std::nullopt;
  }
  std::stringstream names(p.path);
  for (std::string n; std::getline(names, n, '/');) {
    if (n.empty()) return std::nullopt;
    p.names.push_back(n);
  }
  if (p.names.empty()) return std::nullopt;
  return p;
}

std::vector<Command> parse_script(const std::string& text, std::optional<ScriptError>& error) {
  std::vector<Command> out;
  std::istringstream in(text);
  int number = 0;
  for (std::string raw; std::getline(in, raw);) {
    ++number;
    std::string line = raw;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    auto fail = [&](const std::string& why) {
      error = ScriptError{number, why};
      return std::vector<Command>{};
    };
    Command c;
    c.line = number;
    // `java` takes the rest of the line verbatim, '#' included.
    auto first = line.find_first_not_of(" \t");
    if (first != std::string::npos && line.compare(first, 5, "java ") == 0) {
      c.verb = "java";
      c.text = line.substr(first + 5);
      out.push_back(std::move(c));
      continue;
    }
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    auto w = split_words(line);
    if (w.empty()) continue;
    c.verb = w[0];
    auto args = w.size() - 1;
    auto point = [&](size_t i) {
      auto p = parse_point(w[i]);
      if (!p) return false;
      c.points.push_back(*p);
      return true;
    };
    auto seconds = [&](size_t i) {
      auto s = parse_number(w[i], 0, kMaxSeconds);
      if (!s) return false;
      c.seconds = *s;
      c.has_seconds = true;
      return true;
    };
    const std::string in_range = " (0 to " + std::to_string(int(kMaxSeconds)) + ")";
    const std::string points =
        " (X,Y within " + std::to_string(int(kMaxCoordinate)) + ", or @path)";
    const std::string& v = c.verb;
    if (v == "wait") {
      if (args != 1 || !seconds(1)) return fail("wait takes a number of seconds" + in_range);
    } else if (v == "until") {
      if (args < 2 || args > 3 || w[1] != "scene" || (args == 3 && !seconds(3)))
        return fail("until takes: scene CLASS [SECONDS]" + in_range);
      c.text = w[2];
      if (!c.has_seconds) c.seconds = 30;
    } else if (v == "down" || v == "move" || v == "tap") {
      if (args != 1 || !point(1)) return fail(v + " takes one point" + points);
    } else if (v == "up") {
      if (args > 1 || (args == 1 && !point(1))) return fail("up takes at most one point" + points);
    } else if (v == "cancel" || v == "background" || v == "foreground" || v == "back" ||
               v == "autoplay") {
      if (args != 0) return fail(v + " takes nothing");
    } else if (v == "moveto") {
      if (args < 1 || args > 2 || !point(1) || (args == 2 && !seconds(2)))
        return fail("moveto takes a point" + points + " and optional seconds" + in_range);
      if (!c.has_seconds) c.seconds = 0.5;
    } else if (v == "drag") {
      if (args < 2 || args > 3 || !point(1) || !point(2) || (args == 3 && !seconds(3)))
        return fail("drag takes two points" + points + " and optional seconds" + in_range);
      if (!c.has_seconds) c.seconds = 0.5;
    } else if (v == "scrub") {
      auto n = args == 2 ? parse_whole(w[2], 0, kMaxScrubs) : std::nullopt;
      if (!n || !point(1))
        return fail("scrub takes a point" + points + " and a count (0 to " +
                    std::to_string(kMaxScrubs) + ")");
      c.count = static_cast<int>(*n);
    } else if (v == "java") {
      c.text = "";
    } else if (v == "shot") {
      if (args != 1 || !shot_name_ok(w[1]))
        return fail("shot takes a plain file name, without a folder");
      c.text = w[1];
    } else if (v == "probe") {
      if (args != 1 || !point(1) || !c.points[0].at_node) return fail("probe takes @path");
    } else if (v == "probekey") {
      if (args != 2 || (w[2] != "bool" && w[2] != "int" && w[2] != "string"))
        return fail("probekey takes a key name and bool, int or string");
      c.text = w[1];
      c.type = w[2];
    } else {
      return fail("unknown command " + v);
    }
    out.push_back(std::move(c));
  }
  return out;
}

}  // namespace host
