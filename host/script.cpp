#include "host/script.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "host/numbers.h"
#include "host/session.h"

namespace host {
namespace {

// Scrubbing is one move a frame; a million is over nine hours of game time.
constexpr int64_t kMaxScrubs = 1000000;
// What separates the words of a line.
constexpr std::string_view kBlank = " \t\v\f\r";

// Splits at the first comma, and writes `out` only when both halves are numbers in range, so a
// failed parse leaves it as it was.
bool parse_pair(std::string_view s, eng::Vec2& out) {
  auto comma = s.find(',');
  if (comma == std::string::npos) return false;
  auto x = parse_number(std::string(s.substr(0, comma)), -kMaxCoordinate, kMaxCoordinate);
  auto y = parse_number(std::string(s.substr(comma + 1)), -kMaxCoordinate, kMaxCoordinate);
  if (!x || !y) return false;
  out = {float(*x), float(*y)};
  return true;
}

// No command takes more than three words after its verb: a line is split into at most five
// words, the fifth standing for all that follows, so a long line costs no more than its text.
constexpr size_t kMostWords = 5;
// An error shows this much of a word it names.
constexpr size_t kLongestShownWord = 48;

std::vector<std::string_view> split_words(std::string_view line) {
  std::vector<std::string_view> words;
  for (size_t at = line.find_first_not_of(kBlank);
       at != std::string_view::npos && words.size() < kMostWords;) {
    size_t end = line.find_first_of(kBlank, at);
    words.push_back(line.substr(at, end - at));
    at = end == std::string_view::npos ? end : line.find_first_not_of(kBlank, end);
  }
  return words;
}

// Whether `line` from `first` is the word `verb` followed by a blank or its end; the offset of
// what follows that one blank.
std::optional<size_t> starts_with_word(std::string_view line, size_t first, std::string_view verb) {
  if (first == std::string_view::npos || line.compare(first, verb.size(), verb) != 0)
    return std::nullopt;
  size_t after = first + verb.size();
  if (after == line.size()) return after;
  if (kBlank.find(line[after]) == std::string_view::npos) return std::nullopt;
  return after + 1;
}

// The text after `javaesc`: \\, \0, \r and \n stand for the bytes a line cannot hold.
std::optional<std::string> unescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    // Steps onto the escaped character, which the loop's own ++i then passes. A backslash that
    // ends the text has nothing to escape and is refused.
    if (++i == text.size()) return std::nullopt;
    switch (text[i]) {
      case '\\':
        out += '\\';
        break;
      case '0':
        out += '\0';
        break;
      case 'r':
        out += '\r';
        break;
      case 'n':
        out += '\n';
        break;
      default:
        return std::nullopt;
    }
  }
  return out;
}

// The words after a verb, read into its command by the verb's shape.
struct Reading {
  const std::vector<std::string_view>& w;  // the verb first
  size_t args;                             // the words after it
  Command& c;

  bool point(size_t i) {
    auto p = parse_point(w[i]);
    if (!p) return false;
    c.points.push_back(*p);
    return true;
  }
  bool seconds(size_t i) {
    auto s = parse_number(std::string(w[i]), 0, kMaxSeconds);
    if (!s) return false;
    c.seconds = *s;
    c.has_seconds = true;
    return true;
  }
  // Seconds at word i if there is one, else `otherwise`.
  bool seconds_or(size_t i, double otherwise) {
    if (args >= i) return seconds(i);
    c.seconds = otherwise;
    return true;
  }
};

bool read_scene(Reading& r) {
  if (r.args < 2 || r.args > 3 || r.w[1] != "scene" || !r.seconds_or(3, 30)) return false;
  r.c.text = r.w[2];
  return true;
}

bool read_point_count(Reading& r) {
  auto n = r.args == 2 ? parse_whole(std::string(r.w[2]), 0, kMaxScrubs) : std::nullopt;
  if (!n || !r.point(1)) return false;
  r.c.count = static_cast<int>(*n);
  return true;
}

bool read_shot_name(Reading& r) {
  if (r.args != 1 || !shot_name_ok(std::string(r.w[1]))) return false;
  r.c.text = r.w[1];
  return true;
}

bool read_key_type(Reading& r) {
  if (r.args != 2 || (r.w[2] != "bool" && r.w[2] != "int" && r.w[2] != "string")) return false;
  r.c.text = r.w[1];
  r.c.type = r.w[2];
  return true;
}

bool read_shape(Shape shape, Reading& r) {
  switch (shape) {
    case Shape::nothing:
      return r.args == 0;
    case Shape::seconds:
      return r.args == 1 && r.seconds(1);
    case Shape::scene:
      return read_scene(r);
    case Shape::point:
      return r.args == 1 && r.point(1);
    case Shape::optionalPoint:
      return r.args == 0 || (r.args == 1 && r.point(1));
    case Shape::pointSeconds:
      return r.args >= 1 && r.args <= 2 && r.point(1) && r.seconds_or(2, 0.5);
    case Shape::twoPoints:
      return r.args >= 2 && r.args <= 3 && r.point(1) && r.point(2) && r.seconds_or(3, 0.5);
    case Shape::pointCount:
      return read_point_count(r);
    case Shape::text:
    case Shape::escapedText:
      return true;  // only a comment followed the verb: an empty text
    case Shape::shotName:
      return read_shot_name(r);
    case Shape::node:
      return r.args == 1 && r.point(1) && r.c.points[0].at_node;
    case Shape::keyType:
      return read_key_type(r);
  }
  return false;
}

// What a verb of `shape` takes, for the error of a line that does not fit it.
std::string what_it_takes(Shape shape) {
  const std::string in_range = " (0 to " + std::to_string(int(kMaxSeconds)) + ")";
  const std::string points = " (X,Y within " + std::to_string(int(kMaxCoordinate)) + ", or @path)";
  switch (shape) {
    case Shape::nothing:
      return " nothing";
    case Shape::seconds:
      return " a number of seconds" + in_range;
    case Shape::scene:
      return ": scene CLASS [SECONDS]" + in_range;
    case Shape::point:
      return " one point" + points;
    case Shape::optionalPoint:
      return " at most one point" + points;
    case Shape::pointSeconds:
      return " a point" + points + " and optional seconds" + in_range;
    case Shape::twoPoints:
      return " two points" + points + " and optional seconds" + in_range;
    case Shape::pointCount:
      return " a point" + points + " and a count (0 to " + std::to_string(kMaxScrubs) + ")";
    case Shape::text:
      return " a text";
    case Shape::escapedText:
      return " a text with only \\\\, \\0, \\r and \\n escaped";
    case Shape::shotName:
      return " a plain file name of printable characters, without a folder";
    case Shape::node:
      return " @path";
    case Shape::keyType:
      return " a key name and bool, int or string";
  }
  return "";
}

// The `java` and `javaesc` lines: the rest of the line after one blank, verbatim ('#'
// included) or escaped. Nothing when the line is neither; an error line for a bad escape.
std::optional<Command> java_line(std::string_view line, Command& c,
                                 std::optional<std::string>& bad) {
  auto first = line.find_first_not_of(kBlank);
  if (auto text = starts_with_word(line, first, verb_name(Verb::java))) {
    c.verb = Verb::java;
    c.text = line.substr(*text);
    return c;
  }
  auto escaped = starts_with_word(line, first, verb_name(Verb::javaesc));
  if (!escaped) return std::nullopt;
  auto text = unescape(line.substr(*escaped));
  if (!text) {
    bad = std::string(verb_name(Verb::javaesc)) + " takes" + what_it_takes(Shape::escapedText);
    return std::nullopt;
  }
  c.verb = Verb::java;
  c.text = std::move(*text);
  return c;
}

// One line of a script: its command, or nothing for a blank line, a comment or an error.
std::optional<Command> parse_line(std::string_view line, int number,
                                  std::optional<ScriptError>& error) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  auto fail = [&](const std::string& why) -> std::optional<Command> {
    error = ScriptError{number, why};
    return std::nullopt;
  };
  Command c;
  c.line = number;
  std::optional<std::string> bad;
  if (auto java = java_line(line, c, bad)) return java;
  if (bad) return fail(*bad);
  if (auto hash = line.find('#'); hash != std::string::npos) line = line.substr(0, hash);
  auto w = split_words(line);
  if (w.empty()) return std::nullopt;
  const std::string_view v = w[0];
  auto verb = verb_named(v);
  if (!verb)
    return fail("unknown command " + shown(v.substr(0, kLongestShownWord)) +
                (v.size() > kLongestShownWord ? "..." : ""));
  const VerbInfo& info = verb_info(*verb);
  Reading reading{w, w.size() - 1, c};
  if (!read_shape(info.shape, reading))
    return fail(std::string(info.name) + " takes" + what_it_takes(info.shape));
  c.verb = *verb == Verb::javaesc ? Verb::java : *verb;
  return c;
}

}  // namespace

// Bytes from 0x80 up pass unchanged, so UTF-8 names stay readable; an escape byte becomes the four
// characters \x1b. The loop variable is unsigned so that such bytes don't turn negative and fail
// the test.
std::string shown(std::string_view text) {
  std::string out;
  for (unsigned char c : text) {
    if (c >= 0x20 && c != 0x7f) {
      out += char(c);
    } else {
      // Backslash, x, two digits and the closing NUL.
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    }
  }
  return out;
}

std::optional<PointSpec> parse_point(std::string_view word) {
  PointSpec p;
  if (word.empty()) return std::nullopt;
  if (word[0] != '@') {
    if (!parse_pair(word, p.xy)) return std::nullopt;
    return p;
  }
  p.at_node = true;
  std::string_view rest = word.substr(1);
  // The first '+' or ':' ends the path, so a node whose name holds either cannot be written here.
  // "@a/b+3,4" gives the path "a/b", the names a and b, and the offset 3,4.
  auto mark = rest.find_first_of("+:");
  p.path = rest.substr(0, mark);
  if (mark != std::string::npos) {
    p.node_space = rest[mark] == ':';
    if (!parse_pair(rest.substr(mark + 1), p.xy)) return std::nullopt;
  }
  std::string_view names = p.path;
  // The <= gives an empty path, or the empty name after a trailing slash, a turn of its own, where
  // slash == at refuses it. For "a/" the second turn has at = 2 and slash = 2. For "a" the first
  // turn leaves at = 2, past the size of 1, and the loop ends.
  for (size_t at = 0; at <= names.size();) {
    size_t slash = std::min(names.find('/', at), names.size());
    if (slash == at) return std::nullopt;
    p.names.emplace_back(names.substr(at, slash - at));
    at = slash + 1;
  }
  return p;
}

std::optional<Command> Script::next(Cursor& cursor) const {
  // A default-made Script has no text and behaves as an empty one.
  if (!text_) return std::nullopt;
  const std::string& text = *text_;
  std::optional<ScriptError> error;  // none: the script was checked
  while (cursor.at < text.size()) {
    size_t end = std::min(text.find('\n', cursor.at), text.size());
    std::string_view line(text.data() + cursor.at, end - cursor.at);
    // After a last line without '\n' this is one past the size, which the loop condition takes as
    // the end too.
    cursor.at = end + 1;
    ++cursor.line;
    // Blank lines and comments give no command but have been counted, so a command's line number
    // matches the file.
    if (auto c = parse_line(line, cursor.line, error)) return c;
  }
  return std::nullopt;
}

Script parse_script(std::string text, std::optional<ScriptError>& error) {
  int number = 0;
  for (size_t at = 0; at < text.size();) {
    size_t end = std::min(text.find('\n', at), text.size());
    parse_line(std::string_view(text).substr(at, end - at), ++number, error);
    // Expects `error` to be empty on entry, since anything already in it would stop the check at
    // the first line. A good script leaves it empty.
    if (error) return {};
    at = end + 1;
  }
  Script script;
  script.text_ = std::make_shared<const std::string>(std::move(text));
  return script;
}

std::optional<Script> load_script(const std::string& file, std::string& error) {
  // A folder opens as a stream too, and reads as nothing.
  std::error_code ec;
  // Binary, so that the size asked for below and the bytes read agree, and a '\r' arrives as it
  // stands in the file.
  std::ifstream in(file, std::ios::binary);
  if (!std::filesystem::is_regular_file(file, ec) || !in) {
    error = "cannot read script " + file;
    return std::nullopt;
  }
  // Read straight into one string of the file's size: the script holds no other copy.
  std::string text;
  text.resize(size_t(std::filesystem::file_size(file, ec)));
  in.read(text.data(), std::streamsize(text.size()));
  // Keeps what was really read, in case the file got shorter after its size was taken.
  text.resize(size_t(in.gcount()));
  // A short read sets the fail and end-of-file bits, which is no error here; only bad() means that
  // reading itself broke.
  if (in.bad()) {
    error = "cannot read script " + file;
    return std::nullopt;
  }
  std::optional<ScriptError> bad;
  Script script = parse_script(std::move(text), bad);
  if (bad) {
    error = file + " line " + std::to_string(bad->line) + ": " + bad->message;
    return std::nullopt;
  }
  return script;
}

}  // namespace host
