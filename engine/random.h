#pragma once
// The game's source of rand()-style choices; seeded so a headless run can be replayed.
#include <cstdint>
#include <random>

namespace eng {

class Random {
 public:
  explicit Random(uint32_t seed = 1) : gen_(seed) {}
  void seed(uint32_t s) { gen_.seed(s); }
  // A non-negative number, like rand().
  int next() { return static_cast<int>(gen_() & 0x7fffffff); }

 private:
  std::mt19937 gen_;
};

}  // namespace eng
