#pragma once
// Numbers written in scripts and on the command line: the whole word, finite and in range.
#include <cstdint>
#include <optional>
#include <string>

namespace host {

// The longest time a script command or a run may ask for, in seconds (a day of game time).
inline constexpr double kMaxSeconds = 86400;
// How far from the design area a script's point or offset may lie, in design points.
inline constexpr double kMaxCoordinate = 100000;

std::optional<double> parse_number(const std::string& text, double lo, double hi);
std::optional<int64_t> parse_whole(const std::string& text, int64_t lo, int64_t hi);

}  // namespace host
