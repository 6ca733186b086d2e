#pragma once
// Darkens 32-bit pixels in place towards black, as a black cover of opacity `alpha` (0..255)
// laid over them would: each colour byte c becomes c * (255 - alpha) / 255, rounded to the
// nearest; the alpha byte (the highest, as in ARGB8888) is kept.
#include <cstddef>
#include <cstdint>

namespace eng {

void darken(uint32_t* pixels, size_t count, uint8_t alpha);
// The same, one byte at a time on any processor: darken() gives exactly its results.
void darken_plain(uint32_t* pixels, size_t count, uint8_t alpha);

}  // namespace eng
