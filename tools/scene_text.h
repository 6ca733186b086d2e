#pragma once
// The text form of scene files (docs/scene-files.md): one node per line, indented under its
// parent, then the timeline's animations and one line per keyframe track.
#include <optional>
#include <string>
#include <string_view>

#include "engine/scene_data.h"

namespace scenec {

// On failure sets `error` to "SOURCE:LINE: what was wrong" and returns nothing.
std::optional<eng::scene::SceneData> parse(std::string_view text, const std::string& source,
                                           std::string& error);

}  // namespace scenec
