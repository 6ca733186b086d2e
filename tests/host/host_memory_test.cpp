// The hosts' process keeps the memory it frees, so a texture made during a fade lands in
// pages already touched instead of paying a page fault for every 4 KiB of it.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdlib>

#include "host/memory.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kOwnAllocator = true;
#elif defined(__has_feature)
constexpr bool kOwnAllocator = __has_feature(address_sanitizer) || __has_feature(thread_sanitizer);
#else
constexpr bool kOwnAllocator = false;
#endif

constexpr size_t kScreenful = 960 * 640 * 4;  // a full-screen texture's pixels

long page_faults() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_minflt;
}

// Asks for a screenful and writes every page of it, as making a texture does; the faults it cost.
long faults_of_a_screenful() {
  long before = page_faults();
  auto* block = static_cast<volatile char*>(std::malloc(kScreenful));
  for (size_t at = 0; at < kScreenful; at += 4096) block[at] = 1;
  long faults = page_faults() - before;
  std::free(const_cast<char*>(block));
  return faults;
}

// Each test runs in a process of its own, as ctest runs them: the settings are the process's.
TEST(HostMemory, AScreenfulFreedAndAskedForAgainTouchesNoNewPage) {
  if (kOwnAllocator) GTEST_SKIP() << "the sanitizers bring their own allocator";
  host::keep_freed_memory();
  faults_of_a_screenful();
  EXPECT_LT(faults_of_a_screenful(), 16);
}

TEST(HostMemory, AfterWarmingTheFirstScreenfulTouchesNoNewPage) {
  if (kOwnAllocator) GTEST_SKIP() << "the sanitizers bring their own allocator";
  host::keep_freed_memory();
  host::warm_heap(16 << 20);
  EXPECT_LT(faults_of_a_screenful(), 16);
}

}  // namespace
