/*
 * Lays scene data out as bytes: a short head, then the strings, nodes and timeline, each behind a
 * tag and its length. Nodes and tracks refer to texts by index into one shared StringTable, which
 * fills up while their sections are built.
 */
#include "tools/scene_writer.h"

#include <cstring>
#include <map>
#include <string>

#include "engine/scene_format.h"

namespace scenec {
namespace {

using namespace eng::scene;

class Bytes {
 public:
  void u8(uint8_t v) { out.push_back(v); }
  void u16(uint16_t v) { u8(v & 0xff), u8(v >> 8); }
  // Low byte first on whatever machine: 0x01020304 goes out as 04 03 02 01.
  void u32(uint32_t v) {
    for (int i = 0; i < 4; ++i) u8(uint8_t(v >> (8 * i)));
  }
  void f32(float f) {
    uint32_t raw;
    std::memcpy(&raw, &f, 4);
    u32(raw);
  }
  // Takes an array of exactly four characters, so a string literal of four, with its closing zero,
  // does not compile.
  void tag(const char (&t)[4]) { out.insert(out.end(), t, t + 4); }
  void append(const Bytes& b) { out.insert(out.end(), b.out.begin(), b.out.end()); }
  std::vector<uint8_t> out;
};

// Each text once, in order of first use.
class StringTable {
 public:
  uint32_t index(const std::string& s) {
    // A new text gets the current size as its number, which is the place it then takes in texts_;
    // a known one keeps its old number.
    auto [it, added] = ids_.emplace(s, uint32_t(texts_.size()));
    if (added) texts_.push_back(s);
    return it->second;
  }
  uint32_t optional(const std::string& s) { return s.empty() ? kNoString : index(s); }
  Bytes section() const {
    Bytes b;
    b.u32(uint32_t(texts_.size()));
    for (auto& t : texts_) {
      b.u16(uint16_t(t.size()));
      b.out.insert(b.out.end(), t.begin(), t.end());
    }
    return b;
  }

 private:
  std::map<std::string, uint32_t> ids_;
  std::vector<std::string> texts_;
};

Bytes nodes_section(const SceneData& d, StringTable& strings) {
  Bytes b;
  b.u32(uint32_t(d.nodes.size()));
  for (auto& n : d.nodes) {
    b.u32(uint32_t(n.parent));
    b.u32(strings.optional(n.name));
    b.u8(uint8_t(n.kind));
    b.u32(strings.optional(n.resource));
    b.u8(n.has_size ? 1 : 0);
    for (float f : {n.position.x, n.position.y, n.anchor.x, n.anchor.y, n.size.w, n.size.h,
                    n.scale_x, n.scale_y, n.rotation})
      b.f32(f);
    b.u8(n.visible ? 1 : 0);
    b.u8(n.opacity);
    b.u8(n.color.r), b.u8(n.color.g), b.u8(n.color.b);
    // The cast keeps the bits, so a z of -1 is written as ffffffff.
    b.u32(uint32_t(n.z));
    b.f32(n.global_z);
  }
  return b;
}

Bytes timeline_section(const SceneData& d, StringTable& strings) {
  Bytes b;
  b.f32(d.fps);
  b.u32(uint32_t(d.tracks.size()));
  for (auto& t : d.tracks) {
    b.u32(strings.index(t.node));
    b.u8(uint8_t(t.property));
    b.u32(uint32_t(t.keys.size()));
    for (auto& k : t.keys) {
      b.u32(k.frame);
      b.u8(uint8_t(k.ease));
      // The value's size depends on the property, so a reader needs the property byte written
      // above to know how far each key reaches.
      switch (t.property) {
        case Property::Image:
          b.u32(strings.index(k.image));
          break;
        case Property::Visible:
          b.u8(k.v[0] != 0);
          break;
        case Property::Tint:
          for (float v : k.v) b.u8(uint8_t(v));
          break;
        default:
          for (int j = 0; j < value_count(t.property); ++j) b.f32(k.v[j]);
      }
    }
  }
  b.u32(uint32_t(d.clips.size()));
  for (auto& c : d.clips) {
    b.u32(strings.index(c.name));
    b.u32(c.first);
    b.u32(c.last);
  }
  return b;
}

void section(Bytes& file, const char (&tag)[4], const Bytes& body) {
  file.tag(tag);
  file.u32(uint32_t(body.out.size()));
  file.append(body);
}

}  // namespace

std::vector<uint8_t> encode(const SceneData& data) {
  StringTable strings;
  // Both bodies must be built before strings.section() is called, or texts they add later would be
  // missing from the table, although the strings come first in the file.
  Bytes nodes = nodes_section(data, strings);
  Bytes timeline = timeline_section(data, strings);
  Bytes file;
  file.tag(kMagic);
  file.u16(kVersion);
  file.u16(3);
  section(file, kStringsTag, strings.section());
  section(file, kNodesTag, nodes);
  section(file, kTimelineTag, timeline);
  return file.out;
}

}  // namespace scenec
