/*
 * Turns the text of a scene into SceneData in one pass over its lines. Each line is stripped, cut
 * into words and handed to the code for its first word; small converters turn the words into
 * numbers, colours and names, checking ranges as they go. Nodes find their parent through a stack
 * of open indents, while tracks are matched with node names only after the last line. The first
 * error throws, and parse turns it into a message with the line being read.
 */
#include "tools/scene_text.h"

#include <charconv>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "engine/scene_format.h"

namespace scenec {
namespace {

using namespace eng::scene;
using eng::Color3;

// Holds the message only; parse adds the source and line when it catches it.
struct Failure {
  std::string text;
};
[[noreturn]] void fail(const std::string& text) {
  throw Failure{text};
}

// Keeps empty pieces, so "1,,2" gives three and an empty string gives one; number and integer then
// refuse the empty ones. The pieces are views into `s` and live only as long as its text.
std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> out;
  size_t at = 0;
  while (true) {
    size_t next = s.find(sep, at);
    // At the last piece `next` is npos, and substr cuts the oversized count down to what is left.
    out.push_back(s.substr(at, next - at));
    if (next == std::string_view::npos) return out;
    at = next + 1;
  }
}

// Dropping empty pieces makes a run of spaces count as one and ignores the indent.
std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> out;
  for (auto w : split(line, ' '))
    if (!w.empty()) out.push_back(w);
  return out;
}

float number(std::string_view s, const char* what) {
  float f = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), f);
  // from_chars stops at the first character it cannot use, so "1.5x" parses as 1.5; comparing
  // `end` with the end of the text is what refuses it.
  if (ec != std::errc() || end != s.data() + s.size() || s.empty())
    fail(std::string("bad ") + what + " '" + std::string(s) + "'");
  return f;
}

// 64 bits whatever the processor's long, so that a number past 32 bits gets the same line
// everywhere.
int64_t integer(std::string_view s, const char* what, int64_t lo, int64_t hi) {
  int64_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || s.empty())
    fail(std::string("bad ") + what + " '" + std::string(s) + "'");
  // Both bounds are allowed. Callers cast the result to narrower types, which keeps its value only
  // because of this check.
  if (v < lo || v > hi)
    fail(std::string(what) + " " + std::string(s) + " out of range " + std::to_string(lo) + ".." +
         std::to_string(hi));
  return v;
}

// Exactly `n` comma-separated numbers (or, with `one_for_both`, a single one used twice).
std::vector<float> numbers(std::string_view s, size_t n, const char* what,
                           bool one_for_both = false) {
  auto parts = split(s, ',');
  // With `one_for_both`, "2" gives {2, 2}; three numbers still fail the count below.
  if (one_for_both && parts.size() == 1) {
    float f = number(parts[0], what);
    return {f, f};
  }
  if (parts.size() != n)
    fail(std::string(what) + " needs " + std::to_string(n) + " numbers: '" + std::string(s) + "'");
  std::vector<float> out;
  for (auto p : parts) out.push_back(number(p, what));
  return out;
}

bool flag(std::string_view s) {
  if (s == "yes" || s == "true" || s == "1") return true;
  if (s == "no" || s == "false" || s == "0") return false;
  fail("bad visibility '" + std::string(s) + "' (yes or no)");
}

Color3 color(std::string_view s) {
  auto parts = split(s, ',');
  if (parts.size() != 3) fail("a colour needs 3 numbers 0..255: '" + std::string(s) + "'");
  return {uint8_t(integer(parts[0], "colour", 0, 255)),
          uint8_t(integer(parts[1], "colour", 0, 255)),
          uint8_t(integer(parts[2], "colour", 0, 255))};
}

std::string text_value(std::string_view s, const char* what) {
  if (s.empty()) fail(std::string("empty ") + what);
  // Counts bytes, not characters; 65535 is the longest accepted.
  if (s.size() > 0xffff) fail(std::string(what) + " too long");
  return std::string(s);
}

const std::map<std::string_view, Kind> kKinds = {{"node", Kind::Node},
                                                 {"sprite", Kind::Sprite},
                                                 {"particles", Kind::Particles},
                                                 {"bar", Kind::LoadingBar},
                                                 {"ref", Kind::Reference}};

const std::map<std::string_view, Property> kProperties = {
    {"pos", Property::Position},    {"scale", Property::Scale},     {"rot", Property::Rotation},
    {"opacity", Property::Opacity}, {"visible", Property::Visible}, {"color", Property::Tint},
    {"image", Property::Image}};

// The key a kind must have for its resource, or null for a plain node, which then takes neither
// "image" nor "file".
const char* resource_key(Kind k) {
  switch (k) {
    case Kind::Sprite:
    case Kind::LoadingBar:
      return "image";
    case Kind::Particles:
    case Kind::Reference:
      return "file";
    default:
      return nullptr;
  }
}

NodeSpec node_line(Kind kind, const std::vector<std::string_view>& w) {
  NodeSpec n;
  n.kind = kind;
  if (w.size() < 2) fail("a node needs a name ('-' for none)");
  // A node called "-" keeps an empty name, so no track can refer to it.
  if (w[1] != "-") n.name = text_value(w[1], "name");
  // Set before the keys are read, so that an explicit anchor= replaces it.
  if (kind == Kind::Sprite || kind == Kind::LoadingBar) n.anchor = {0.5f, 0.5f};
  const char* needs = resource_key(kind);
  for (size_t i = 2; i < w.size(); ++i) {
    size_t eq = w[i].find('=');
    if (eq == std::string_view::npos) fail("expected key=value, got '" + std::string(w[i]) + "'");
    // Only the first '=' divides, so a value may hold further ones. A key given twice keeps its
    // last value, except that a bad earlier one still fails.
    auto key = w[i].substr(0, eq), value = w[i].substr(eq + 1);
    if (key == "pos") {
      auto v = numbers(value, 2, "position");
      n.position = {v[0], v[1]};
    } else if (key == "anchor") {
      auto v = numbers(value, 2, "anchor");
      n.anchor = {v[0], v[1]};
    } else if (key == "size") {
      auto v = numbers(value, 2, "size");
      n.size = {v[0], v[1]};
      n.has_size = true;
    } else if (key == "scale") {
      auto v = numbers(value, 2, "scale", true);
      n.scale_x = v[0], n.scale_y = v[1];
    } else if (key == "rot") {
      n.rotation = number(value, "rotation");
    } else if (key == "visible") {
      n.visible = flag(value);
    } else if (key == "opacity") {
      n.opacity = uint8_t(integer(value, "opacity", 0, 255));
    } else if (key == "color") {
      n.color = color(value);
    } else if (key == "z") {
      n.z = int32_t(integer(value, "z", -1000000, 1000000));
    } else if (key == "gz") {
      n.global_z = number(value, "global z");
    } else if (needs && key == needs) {
      n.resource = text_value(value, needs);
    } else {
      fail("unknown key '" + std::string(key) + "' for a " + std::string(w[0]));
    }
  }
  // An empty "image=" has already failed in text_value, so this catches a key that never came.
  if (needs && n.resource.empty()) fail("a " + std::string(w[0]) + " needs " + needs + "=...");
  return n;
}

// Reads FRAME:VALUE with an optional ~EASING: "30:100,50~ease" gives frame 30, v = {100, 50} and
// Ease::InOut. The property decides how the value is read and how many slots of `v` are filled.
Key key_token(std::string_view token, Property p) {
  Key k;
  size_t colon = token.find(':');
  if (colon == std::string_view::npos)
    fail("a key is FRAME:VALUE, got '" + std::string(token) + "'");
  k.frame = uint32_t(integer(token.substr(0, colon), "frame", 0, 0x7fffffff));
  auto value = token.substr(colon + 1);
  // The first '~' ends the value, so an image name cannot contain one. "linear" is accepted and
  // leaves the key's initial easing as it is.
  if (size_t tilde = value.find('~'); tilde != std::string_view::npos) {
    auto ease = value.substr(tilde + 1);
    value = value.substr(0, tilde);
    if (ease == "step")
      k.ease = Ease::Step;
    else if (ease == "ease")
      k.ease = Ease::InOut;
    else if (ease != "linear")
      fail("unknown easing '" + std::string(ease) + "' (step, ease, linear)");
  }
  switch (p) {
    case Property::Position:
    case Property::Scale: {
      auto v = numbers(value, 2, p == Property::Scale ? "scale" : "position", p == Property::Scale);
      k.v[0] = v[0], k.v[1] = v[1];
      break;
    }
    case Property::Rotation:
      k.v[0] = number(value, "rotation");
      break;
    case Property::Opacity:
      // Whole numbers up to 255 are exact in a float, so nothing is lost here or in the colour
      // channels below.
      k.v[0] = float(integer(value, "opacity", 0, 255));
      break;
    case Property::Visible:
      k.v[0] = flag(value) ? 1 : 0;
      break;
    case Property::Tint: {
      Color3 c = color(value);
      k.v[0] = c.r, k.v[1] = c.g, k.v[2] = c.b;
      break;
    }
    case Property::Image:
      k.image = text_value(value, "image");
      break;
  }
  return k;
}

Track track_line(const std::vector<std::string_view>& w) {
  // Four words at least means that a track has one key or more.
  if (w.size() < 4) fail("a track is: track NODE PROPERTY FRAME:VALUE...");
  Track t;
  t.node = text_value(w[1], "node name");
  auto p = kProperties.find(w[2]);
  if (p == kProperties.end())
    fail("unknown property '" + std::string(w[2]) +
         "' (pos, scale, rot, opacity, visible, color, image)");
  t.property = p->second;
  for (size_t i = 3; i < w.size(); ++i) {
    Key k = key_token(w[i], t.property);
    // Equal frames are refused too: 0, 10, 10 fails at the third key. The keys of a finished track
    // are therefore sorted, with one per frame.
    if (!t.keys.empty() && k.frame <= t.keys.back().frame)
      fail("key frames must rise: " + std::string(w[i]));
    t.keys.push_back(std::move(k));
  }
  return t;
}

// Good for one text: the members gather state across lines, and run moves the result out at the
// end.
class Parser {
 public:
  SceneData run(std::string_view text) {
    int number = 0;
    for (auto raw : split(text, '\n')) {
      // Set before the line is looked at, so any failure below reports it; blank and comment lines
      // count too.
      line_ = ++number;
      if (auto hash = raw.find('#'); hash != std::string_view::npos) raw = raw.substr(0, hash);
      // Accepts CRLF line ends; without this the '\r' would stick to the last word.
      if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
      size_t indent = raw.find_first_not_of(' ');
      if (indent == std::string_view::npos) continue;
      if (raw[indent] == '\t') fail("indent with spaces, not tabs");
      // The indent check found a character that is not a space, so there is at least one word and
      // statement may read w[0].
      statement(indent, words(raw));
    }
    // Zero means that no line is to blame, and parse then leaves the number out.
    line_ = 0;
    if (data_.nodes.empty()) fail("no nodes");
    // Waiting until the end lets a track stand before its node. The saved line is put back first,
    // so that the error points at the track.
    for (auto& [name, line] : track_lines_) {
      if (!named_.count(name)) {
        line_ = line;
        fail("track for node \"" + name + "\", which this file does not have");
      }
    }
    return std::move(data_);
  }
  int line() const { return line_; }

 private:
  void statement(size_t indent, const std::vector<std::string_view>& w) {
    if (auto kind = kKinds.find(w[0]); kind != kKinds.end()) return node(indent, kind->second, w);
    if (w[0] != "fps" && w[0] != "anim" && w[0] != "track")
      fail("unknown line '" + std::string(w[0]) +
           "' (node, sprite, particles, bar, ref, fps, anim, track)");
    // These lines leave `open_` alone, so a node indented after one still joins the node above it.
    if (indent != 0) fail("'" + std::string(w[0]) + "' lines are not indented");
    if (w[0] == "fps") {
      if (w.size() != 2) fail("fps takes one number");
      data_.fps = number(w[1], "frame rate");
      // Written as a negated range so that "nan", which from_chars accepts, fails as well.
      if (!(data_.fps > 0 && data_.fps <= kMaxFps)) fail("frame rate out of range 0..240");
    } else if (w[0] == "anim") {
      anim(w);
    } else {
      Track t = track_line(w);
      // One track for each pair of node name and property; two would compete for the same value.
      if (!track_keys_.insert({t.node, uint8_t(t.property)}).second)
        fail("a second " + std::string(w[2]) + " track for \"" + t.node + "\"");
      // Copies the name before the next line moves the track away.
      track_lines_.emplace_back(t.node, line_);
      data_.tracks.push_back(std::move(t));
    }
  }

  // Closes every open node indented as far as this one or further; what remains on top is the
  // parent. With indents 0, 2, 4, 2 the fourth node closes the third and second and goes under the
  // first.
  void node(size_t indent, Kind kind, const std::vector<std::string_view>& w) {
    NodeSpec n = node_line(kind, w);
    while (!open_.empty() && open_.back().indent >= indent) open_.pop_back();
    if (open_.empty()) {
      // The root sits at indent 0, so only another node at 0 can empty the stack again.
      if (!data_.nodes.empty()) fail("a second root node (indent it under the first)");
      if (indent != 0) fail("the root node is not indented");
    } else {
      n.parent = open_.back().index;
    }
    if (!n.name.empty()) named_.insert(n.name);
    // The size before push_back is the new node's index. Parents thus come before their children
    // in `nodes`.
    open_.push_back({indent, int(data_.nodes.size())});
    data_.nodes.push_back(std::move(n));
  }

  void anim(const std::vector<std::string_view>& w) {
    if (w.size() != 4) fail("an animation is: anim NAME FIRST LAST");
    Clip c{text_value(w[1], "animation name"),
           uint32_t(integer(w[2], "first frame", 0, 0x7fffffff)),
           uint32_t(integer(w[3], "last frame", 0, 0x7fffffff))};
    // Equal frames are allowed and make a clip of a single frame.
    if (c.first > c.last) fail("animation \"" + c.name + "\" ends before it starts");
    if (!clip_names_.insert(c.name).second) fail("a second animation \"" + c.name + "\"");
    data_.clips.push_back(std::move(c));
  }

  // A node that can still take children; indents rise strictly from the bottom of the stack to the
  // top.
  struct Open {
    size_t indent;
    int index;
  };
  SceneData data_;
  std::vector<Open> open_;
  std::set<std::string> named_, clip_names_;
  std::set<std::pair<std::string, uint8_t>> track_keys_;
  // Node name and line number of each track, for the check at the end of run.
  std::vector<std::pair<std::string, int>> track_lines_;
  int line_ = 0;
};

}  // namespace

std::optional<SceneData> parse(std::string_view text, const std::string& source,
                               std::string& error) {
  // Declared outside the try so that the handler can still ask for the line.
  Parser p;
  try {
    return p.run(text);
  } catch (const Failure& f) {
    // Gives "a.txt:12: bad scale 'x'", or "a.txt: no nodes" when the line is 0. On success `error`
    // is left untouched.
    error = source + (p.line() ? ":" + std::to_string(p.line()) : "") + ": " + f.text;
    return std::nullopt;
  }
}

}  // namespace scenec
