#pragma once
// ENG_ASSERT(condition) states an internal invariant: a fault of our own code, never of what
// comes from outside (that gets its error line and the game goes on). Debug builds, which the
// sanitizer builds and their test runs are, check it and stop at once, naming it; other builds
// compile it away.
#ifdef STATION_CHECK_INVARIANTS
#define ENG_ASSERT(condition) \
  ((condition) ? void(0) : ::eng::invariant_broken(#condition, __FILE__, __LINE__))
#else
#define ENG_ASSERT(condition) void(0)
#endif

namespace eng {

[[noreturn]] void invariant_broken(const char* condition, const char* file, int line);

}  // namespace eng
