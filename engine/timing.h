#pragma once
// The one tolerance of the engine's time: two times (in seconds, or in a timeline's frames)
// this close count as the same. Far below a step, far above the rounding of a sum of steps.
namespace eng {

inline constexpr double kTimeTolerance = 1e-6;

}  // namespace eng
