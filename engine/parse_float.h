#pragma once
// Reads a whole text as a decimal floating-point number, as std::from_chars would, in every
// standard library (not all of them have the floating-point from_chars).
#include <optional>
#include <string_view>

namespace eng {

// All of `text` as a float: no leading space or '+', no hexadecimal form, nothing after the
// number; nothing when it is not one, or too large or too small for a float.
std::optional<float> parse_float(std::string_view text);

}  // namespace eng
