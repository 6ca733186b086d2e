/*
 * Picks a numbered sound by remainder, so count must not be zero.
 */
#include "framework/names.h"

#include "engine/engine.h"

namespace framework {

std::string random_sound(std::string_view folder, int count) {
  return numbered(folder, eng::engine().random().next() % count) + ".mp3";
}

}  // namespace framework
