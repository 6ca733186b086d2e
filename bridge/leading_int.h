#pragma once
// The integer written by the leading decimal digits of a text, as the Java side's answers
// carry their codes and heights: leading white space and one sign are allowed, text without
// digits gives 0, and values beyond the int range clamp to its ends instead of overflowing.
#include <string_view>

namespace bridge {

int leading_int(std::string_view text);

}  // namespace bridge
