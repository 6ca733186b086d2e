#pragma once
// Writes scene data in the binary scene format that eng::scene::decode reads.
#include <cstdint>
#include <vector>

#include "engine/scene_data.h"

namespace scenec {

std::vector<uint8_t> encode(const eng::scene::SceneData& data);

}  // namespace scenec
