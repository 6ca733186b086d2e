#pragma once
// Composed names: a fixed text followed by a number, as the scene files, animations and sound
// folders are named ("btn" + 3, "itemAni" + k, "sounds/ShoppingExp/" + n + ".mp3").
#include <string>
#include <string_view>

namespace framework {

inline std::string numbered(std::string_view prefix, int n) {
  return std::string(prefix) + std::to_string(n);
}

// One of the sounds folder + 0 .. count-1 + ".mp3", picked by the game's random source.
std::string random_sound(std::string_view folder, int count);

}  // namespace framework
