#pragma once
// Loads compiled scene files (found through the engine's files) into node trees.
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "engine/node.h"
#include "engine/scene_data.h"

namespace eng {

// The node tree of a scene file. A missing, damaged or self-referring file is reported in
// one line naming the file and what was wrong, and gives an empty node instead.
std::unique_ptr<Node> load_scene_file(const std::string& name);

// The same from bytes already read; `label` names them in error lines.
std::unique_ptr<Node> load_scene_bytes(const std::string& label, std::span<const uint8_t> bytes);

// The decoded content of a scene file, or null (reported) when it cannot be read. Shared:
// a file of the asset tree is decoded once in the engine's life.
std::shared_ptr<const scene::SceneData> read_scene_file(const std::string& name);

}  // namespace eng
