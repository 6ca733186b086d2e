/*
 * Reads a signed decimal prefix such as "-12px" as an int, clamping what does not fit.
 */
#include "bridge/leading_int.h"

#include <climits>
#include <cstdint>

namespace bridge {

int leading_int(std::string_view text) {
  size_t i = 0;
  auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (i < text.size() && space(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // One past INT_MAX is enough to know the result clamps, in either direction.
  constexpr int64_t kLimit = int64_t{INT_MAX} + 1;
  int64_t magnitude = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    magnitude = magnitude * 10 + (text[i] - '0');
    // Clamping after every digit keeps the next multiplication within 64 bits however long the
    // text is: 99999999999 stays at 2147483648 and returns INT_MAX, or INT_MIN after a minus sign.
    if (magnitude > kLimit) magnitude = kLimit;
  }
  int64_t value = negative ? -magnitude : magnitude;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

}  // namespace bridge
