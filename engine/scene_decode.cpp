// Reads the binary scene format. Nothing is used before it is checked: every read is bounded
// by its section, and no count is trusted for an allocation until the bytes it needs are there.
#include <cmath>
#include <cstring>

#include "engine/scene_format.h"

namespace eng::scene {
namespace {

// Thrown by Reader::fail and turned into an error string in decode(), so it does not leave this
// file.
struct Failure {
  std::string text;
};

// A cursor over one stretch of bytes. `base_` is where the stretch begins in the file, so that
// offsets in errors count from the file's start even inside a section. Copying a Reader copies its
// position, not the bytes.
class Reader {
 public:
  Reader(std::span<const uint8_t> bytes, size_t base) : bytes_(bytes), base_(base) {}
  size_t offset() const { return base_ + at_; }
  size_t left() const { return bytes_.size() - at_; }
  bool done() const { return at_ == bytes_.size(); }

  // All reads come through here. `at_` never passes the end, so left() cannot wrap around, and a
  // failed read reports the offset where it began. `what` only words the error.
  std::span<const uint8_t> take(size_t n, const char* what) {
    if (n > left()) fail(std::string("cut short in ") + what);
    auto s = bytes_.subspan(at_, n);
    at_ += n;
    return s;
  }
  uint8_t u8(const char* what) { return take(1, what)[0]; }
  uint16_t u16(const char* what) {
    auto s = take(2, what);
    return uint16_t(s[0] | s[1] << 8);
  }
  uint32_t u32(const char* what) {
    auto s = take(4, what);
    return uint32_t(s[0]) | uint32_t(s[1]) << 8 | uint32_t(s[2]) << 16 | uint32_t(s[3]) << 24;
  }
  int32_t i32(const char* what) { return static_cast<int32_t>(u32(what)); }
  float f32(const char* what) {
    uint32_t raw = u32(what);
    float f;
    std::memcpy(&f, &raw, 4);
    // Infinities and NaN stop here, so later range checks need not allow for them.
    if (!std::isfinite(f)) fail(std::string("a number that is not finite in ") + what);
    return f;
  }
  // A count of records of at least `min_size` bytes each, checked against what is left.
  uint32_t count(size_t min_size, const char* what) {
    size_t at = offset();
    uint32_t n = u32(what);
    // Multiplied in 64 bits so a huge count cannot wrap to a small product. With 63-byte records
    // and 630 bytes left, a count of 10 passes and 11 fails, reported at the count itself.
    if (uint64_t(n) * min_size > left())
      fail(std::string("count ") + std::to_string(n) + " of " + what + " too large for its section",
           at);
    return n;
  }
  [[noreturn]] void fail(const std::string& text) const { fail(text, offset()); }
  [[noreturn]] static void fail(const std::string& text, size_t at) {
    throw Failure{text + " at offset " + std::to_string(at)};
  }

 private:
  std::span<const uint8_t> bytes_;
  size_t base_;
  size_t at_ = 0;
};

using Strings = std::vector<std::string>;

// The reference points into `strings`; the callers copy it into their own fields.
const std::string& string_at(Reader& r, const Strings& strings, const char* what) {
  size_t at = r.offset();
  uint32_t i = r.u32(what);
  if (i >= strings.size()) Reader::fail(std::string("string index out of range in ") + what, at);
  return strings[i];
}

std::string optional_string(Reader& r, const Strings& strings, const char* what) {
  size_t at = r.offset();
  uint32_t i = r.u32(what);
  // Must come before the range check, which would refuse this marker as an index.
  if (i == kNoString) return {};
  if (i >= strings.size()) Reader::fail(std::string("string index out of range in ") + what, at);
  return strings[i];
}

Strings read_strings(Reader r) {
  Strings out;
  // Two bytes is the least a string takes: its length alone, when it is empty.
  uint32_t n = r.count(2, "string table");
  out.reserve(n);
  for (uint32_t i = 0; i < n; ++i) {
    uint16_t len = r.u16("string table");
    auto s = r.take(len, "string table");
    out.emplace_back(reinterpret_cast<const char*>(s.data()), s.size());
  }
  return out;
}

std::vector<NodeSpec> read_nodes(Reader r, const Strings& strings) {
  uint32_t n = r.count(kNodeRecordSize, "node table");
  if (n == 0) r.fail("a node table without a root");
  std::vector<NodeSpec> out;
  out.reserve(n);
  for (uint32_t i = 0; i < n; ++i) {
    NodeSpec s;
    size_t at = r.offset();
    s.parent = r.i32("node");
    // The root must have parent -1 and no other node may. A later node's parent must come before
    // it: node 2 may name 0 or 1, but not 2. This rules out cycles and lets a tree be built in one
    // pass.
    if ((i == 0) != (s.parent == -1) || s.parent >= int64_t(i) || s.parent < -1)
      Reader::fail("node " + std::to_string(i) + " has a bad parent index", at);
    s.name = optional_string(r, strings, "node name");
    at = r.offset();
    uint8_t kind = r.u8("node");
    if (kind > uint8_t(Kind::Reference)) Reader::fail("unknown node kind", at);
    s.kind = Kind(kind);
    s.resource = optional_string(r, strings, "node resource");
    // An index that leads to an empty string is refused just like the missing marker.
    if (s.kind != Kind::Node && s.resource.empty())
      Reader::fail("node " + std::to_string(i) + " lacks its file", at);
    s.has_size = r.u8("node") & 1;
    // Braces evaluate their items from left to right, so x is read before y; a call with
    // parentheses would not promise that order.
    s.position = {r.f32("node"), r.f32("node")};
    s.anchor = {r.f32("node"), r.f32("node")};
    s.size = {r.f32("node"), r.f32("node")};
    s.scale_x = r.f32("node");
    s.scale_y = r.f32("node");
    s.rotation = r.f32("node");
    s.visible = r.u8("node") != 0;
    s.opacity = r.u8("node");
    s.color = {r.u8("node"), r.u8("node"), r.u8("node")};
    s.z = r.i32("node");
    s.global_z = r.f32("node");
    out.push_back(std::move(s));
  }
  if (!r.done()) r.fail("bytes after the node table");
  return out;
}

// Bytes one key takes in the file: 4 for the frame and 1 for the easing, then the value. A
// position key is 5 + 4 * 2 = 13, a tint key 5 + 3 = 8, an image key 5 + 4 = 9. It must agree with
// the reads in read_track(), as it bounds the key count.
size_t key_size(Property p) {
  return 5 + (p == Property::Image     ? 4
              : p == Property::Visible ? 1
              : p == Property::Tint    ? 3
                                       : 4 * value_count(p));
}

// Takes the reader by reference, unlike the section readers, because tracks follow one another and
// the next starts where this one ends.
Track read_track(Reader& r, const Strings& strings) {
  Track t;
  t.node = string_at(r, strings, "track node");
  size_t at = r.offset();
  uint8_t prop = r.u8("track");
  if (prop >= kPropertyCount) Reader::fail("unknown track property", at);
  t.property = Property(prop);
  uint32_t n = r.count(key_size(t.property), "keys");
  if (n == 0) r.fail("a track without keys");
  t.keys.reserve(n);
  for (uint32_t i = 0; i < n; ++i) {
    Key k;
    at = r.offset();
    k.frame = r.u32("key");
    // Equal frames are refused too, so two neighbouring keys are always at least one frame apart.
    if (i > 0 && k.frame <= t.keys.back().frame) Reader::fail("key frames out of order", at);
    at = r.offset();
    uint8_t ease = r.u8("key");
    if (ease >= kEaseCount) Reader::fail("unknown easing", at);
    k.ease = Ease(ease);
    switch (t.property) {
      case Property::Image:
        k.image = string_at(r, strings, "image key");
        break;
      case Property::Visible:
        k.v[0] = r.u8("key") ? 1 : 0;
        break;
      case Property::Tint:
        for (float& v : k.v) v = r.u8("key");
        break;
      default:
        for (int j = 0; j < value_count(t.property); ++j) k.v[j] = r.f32("key");
    }
    t.keys.push_back(std::move(k));
  }
  return t;
}

void read_timeline(Reader r, const Strings& strings, SceneData& out) {
  size_t at = r.offset();
  out.fps = r.f32("timeline");
  if (!(out.fps > 0 && out.fps <= kMaxFps)) Reader::fail("frame rate out of range", at);
  // The smallest track record before its keys: node index 4, property 1, key count 4.
  uint32_t tracks = r.count(9, "tracks");
  out.tracks.reserve(tracks);
  for (uint32_t i = 0; i < tracks; ++i) out.tracks.push_back(read_track(r, strings));
  // A clip has a fixed size: name index, first and last frame, 4 bytes each.
  uint32_t clips = r.count(12, "animations");
  out.clips.reserve(clips);
  for (uint32_t i = 0; i < clips; ++i) {
    Clip c;
    c.name = string_at(r, strings, "animation name");
    at = r.offset();
    c.first = r.u32("animation");
    c.last = r.u32("animation");
    if (c.first > c.last) Reader::fail("animation \"" + c.name + "\" ends before it starts", at);
    out.clips.push_back(std::move(c));
  }
  if (!r.done()) r.fail("bytes after the timeline");
}

// Goes over the sections first, only noting where each known one lies, and decodes them
// afterwards. Sections may thus come in any order, though nodes and timeline both need the string
// table.
SceneData decode_or_throw(std::span<const uint8_t> bytes) {
  Reader r(bytes, 0);
  auto magic = r.take(4, "header");
  if (std::memcmp(magic.data(), kMagic, 4) != 0) Reader::fail("not a scene file (wrong magic)", 0);
  uint16_t version = r.u16("header");
  if (version != kVersion)
    Reader::fail("unsupported version " + std::to_string(version) + " (expected " +
                     std::to_string(kVersion) + ")",
                 4);
  uint16_t sections = r.u16("header");
  std::optional<Reader> strings, nodes, timeline;
  for (uint16_t i = 0; i < sections; ++i) {
    size_t at = r.offset();
    auto tag = r.take(4, "section header");
    uint32_t length = r.u32("section header");
    // Kept in a variable because take() moves the reader, and the order in which a call's
    // arguments are evaluated is not fixed.
    size_t body_at = r.offset();
    // Checked ahead of take(), which would report the body's offset rather than the section
    // header's.
    if (length > r.left())
      Reader::fail("section length " + std::to_string(length) + " beyond the end of the file", at);
    Reader body(r.take(length, "section"), body_at);
    // Keeps the section's reader for later; a second section of the same tag is an error rather
    // than a replacement.
    auto claim = [&](std::optional<Reader>& slot, const char* name) {
      if (slot) Reader::fail(std::string("a second ") + name + " section", at);
      slot = body;
    };
    // A tag that matches none of these claims no slot, and its body has already been stepped over.
    if (std::memcmp(tag.data(), kStringsTag, 4) == 0) claim(strings, "string");
    if (std::memcmp(tag.data(), kNodesTag, 4) == 0) claim(nodes, "node");
    if (std::memcmp(tag.data(), kTimelineTag, 4) == 0) claim(timeline, "timeline");
  }
  if (!r.done()) r.fail("bytes after the last section");
  if (!strings) Reader::fail("no string section", r.offset());
  if (!nodes) Reader::fail("no node section", r.offset());
  SceneData out;
  Strings table = read_strings(*strings);
  out.nodes = read_nodes(*nodes, table);
  // The timeline is optional: without one, the default frame rate stays and there are no tracks or
  // clips.
  if (timeline) read_timeline(*timeline, table, out);
  return out;
}

}  // namespace

// Only a Failure becomes an error text; other exceptions, such as a failed allocation, pass
// through. On success `error` is left as it was.
std::optional<SceneData> decode(std::span<const uint8_t> bytes, std::string& error) {
  try {
    return decode_or_throw(bytes);
  } catch (const Failure& f) {
    error = f.text;
    return std::nullopt;
  }
}

}  // namespace eng::scene
