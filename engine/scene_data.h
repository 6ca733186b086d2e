#pragma once
// What a compiled scene file holds: a node tree in parent-first order and the keyframe
// tracks and named animations of its timeline. The compiler builds it from text, the loader
// from the binary form.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/geometry.h"

namespace eng::scene {

enum class Kind : uint8_t { Node, Sprite, Particles, LoadingBar, Reference };

struct NodeSpec {
  int parent = -1;   // index of an earlier node; -1 only for the root (index 0)
  std::string name;  // may be empty
  Kind kind = Kind::Node;
  std::string resource;   // image, particle description or referenced scene file
  bool has_size = false;  // otherwise the kind's own size (a sprite's image, a file's root)
  Vec2 position;
  Vec2 anchor;
  Size size;
  float scale_x = 1, scale_y = 1, rotation = 0;
  bool visible = true;
  uint8_t opacity = 255;
  Color3 color;
  int32_t z = 0;
  float global_z = 0;
  friend bool operator==(const NodeSpec&, const NodeSpec&) = default;
};

enum class Property : uint8_t { Position, Scale, Rotation, Opacity, Visible, Tint, Image };
inline constexpr uint8_t kPropertyCount = 7;

// How a key's value moves on to the next key's.
enum class Ease : uint8_t { Linear, Step, InOut };
inline constexpr uint8_t kEaseCount = 3;

struct Key {
  uint32_t frame = 0;
  Ease ease = Ease::Linear;
  float v[3] = {0, 0, 0};  // x,y / sx,sy / degrees / 0..255 / 0 or 1 / r,g,b
  std::string image;
  friend bool operator==(const Key&, const Key&) = default;
};

struct Track {
  std::string node;  // the root's name means the node the timeline runs on
  Property property = Property::Position;
  std::vector<Key> keys;  // frames strictly ascending, at least one
  friend bool operator==(const Track&, const Track&) = default;
};

struct Clip {
  std::string name;
  uint32_t first = 0, last = 0;
  friend bool operator==(const Clip&, const Clip&) = default;
};

struct SceneData {
  std::vector<NodeSpec> nodes;  // at least the root
  float fps = 30;
  std::vector<Track> tracks;
  std::vector<Clip> clips;
  friend bool operator==(const SceneData&, const SceneData&) = default;
};

// How many values a key of the property carries (image keys carry a name instead).
inline int value_count(Property p) {
  switch (p) {
    case Property::Position:
    case Property::Scale:
      return 2;
    case Property::Tint:
      return 3;
    case Property::Image:
      return 0;
    default:
      return 1;
  }
}

}  // namespace eng::scene
