#include "host/memory.h"

#include <cstdlib>  // which C library this is
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace host {
namespace {

// Below the threshold set here, so the blocks come from the heap rather than a mapping.
constexpr size_t kBlock = 8 << 20;

}  // namespace

void keep_freed_memory() {
#if defined(__GLIBC__)
  // Blocks of up to many screenfuls come from the heap, not a mapping of their own that is
  // unmapped when freed; and the heap is not handed back.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
#endif
}

void warm_heap(size_t bytes) {
  std::vector<void*> blocks;
  for (size_t done = 0; done < bytes; done += kBlock) {
    auto* block = static_cast<volatile char*>(std::malloc(kBlock));
    if (!block) break;
    for (size_t at = 0; at < kBlock; at += 4096) block[at] = 0;  // a store no compiler drops
    blocks.push_back(const_cast<char*>(block));
  }
  for (void* block : blocks) std::free(block);
}

}  // namespace host
