/*
 * Prints the broken condition with its place to stderr, then aborts the process.
 */
#include "engine/assert.h"

#include <cstdio>
#include <cstdlib>

namespace eng {

void invariant_broken(const char* condition, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: invariant broken: %s\n", file, line, condition);
  std::abort();
}

}  // namespace eng
