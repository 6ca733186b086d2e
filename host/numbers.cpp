/*
 * Turns text into a number, or into nothing when characters are left over or the value lies
 * outside lo to hi, both ends included.
 */
#include "host/numbers.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace host {

std::optional<double> parse_number(const std::string& text, double lo, double hi) {
  // For empty text strtod stops at the terminator, which would pass below as 0.
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  double v = std::strtod(text.c_str(), &end);
  // The comparisons are false for NaN.
  if (*end != '\0' || !std::isfinite(v) || !(v >= lo && v <= hi)) return std::nullopt;
  return v;
}

std::optional<int64_t> parse_whole(const std::string& text, int64_t lo, int64_t hi) {
  int64_t v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // Overflow sets ec; "+5" and "5 " are refused too.
  if (ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi)
    return std::nullopt;
  return v;
}

}  // namespace host
