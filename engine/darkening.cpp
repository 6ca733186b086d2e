#include "engine/darkening.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng {
namespace {

// x * keep / 255 rounded, for x and keep up to 255: exact without a division.
constexpr uint32_t scaled(uint32_t x, uint32_t keep) {
  uint32_t t = x * keep + 128;
  return (t + (t >> 8)) >> 8;
}

}  // namespace

void darken_plain(uint32_t* pixels, size_t count, uint8_t alpha) {
  uint32_t keep = 255u - alpha;
  for (size_t i = 0; i < count; ++i) {
    uint32_t p = pixels[i];
    pixels[i] = (p & 0xff000000u) | scaled((p >> 16) & 0xff, keep) << 16 |
                scaled((p >> 8) & 0xff, keep) << 8 | scaled(p & 0xff, keep);
  }
}

void darken(uint32_t* pixels, size_t count, uint8_t alpha) {
  size_t i = 0;
#if defined(__SSE2__)
  // Four pixels at a time, bytes widened to 16 bits: (t * 257) >> 16 is scaled()'s
  // (t + (t >> 8)) >> 8. The alpha byte is multiplied by 255, which keeps it.
  auto keep = static_cast<short>(255 - alpha);
  const __m128i factor = _mm_setr_epi16(keep, keep, keep, 255, keep, keep, keep, 255);
  const __m128i half = _mm_set1_epi16(128), by257 = _mm_set1_epi16(257);
  const __m128i zero = _mm_setzero_si128();
  auto scale = [&](__m128i x) {
    return _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(x, factor), half), by257);
  };
  for (; i + 4 <= count; i += 4) {
    auto* at = reinterpret_cast<__m128i*>(pixels + i);
    __m128i p = _mm_loadu_si128(at);
    __m128i lo = scale(_mm_unpacklo_epi8(p, zero)), hi = scale(_mm_unpackhi_epi8(p, zero));
    _mm_storeu_si128(at, _mm_packus_epi16(lo, hi));
  }
#endif
  darken_plain(pixels + i, count - i, alpha);
}

}  // namespace eng
