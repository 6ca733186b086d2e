#pragma once
// The binary layout of compiled scene files (docs/scene-files.md), little-endian:
//   "STSC", u16 version, u16 section count, then sections of (4-byte tag, u32 length, body).
// Sections of unknown tags are skipped, so later versions may add some.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/scene_data.h"

namespace eng::scene {

inline constexpr char kMagic[4] = {'S', 'T', 'S', 'C'};
inline constexpr uint16_t kVersion = 1;
inline constexpr char kStringsTag[4] = {'S', 'T', 'R', 'S'};
inline constexpr char kNodesTag[4] = {'N', 'O', 'D', 'E'};
inline constexpr char kTimelineTag[4] = {'T', 'I', 'M', 'E'};
// A string index that names nothing (an unnamed node, no resource).
inline constexpr uint32_t kNoString = 0xffffffff;
// Fixed size of one node record in the node section.
inline constexpr uint32_t kNodeRecordSize = 63;
inline constexpr float kMaxFps = 240;

// Checks every length, offset, count and index; on failure sets `error` to what was wrong
// and where (a byte offset) and returns nothing.
std::optional<SceneData> decode(std::span<const uint8_t> bytes, std::string& error);

}  // namespace eng::scene
