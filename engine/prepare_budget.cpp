#include "engine/prepare_budget.h"

#include <algorithm>

namespace eng {

bool PrepareBudget::new_frame(int frames_left, Duration time) {
  if (!first_ && left_ == 0) return false;
  first_ = false;
  must_ = owed_left_ / std::max(frames_left, 1);
  left_ = 0;
  owed_left_ = 0;
  made_ = 0;
  spent_ = {};
  time_ = time;
  full_ = false;
  return true;
}

bool PrepareBudget::fits(double pixels, bool owed) {
  if (owed && made_ < must_) return true;
  // Judged at the fastest rate seen: a large texture in fresh memory costs several times
  // more, and judging every texture by that would leave the small ones waiting.
  if (!full_) full_ = double(spent_.count()) + pixels * fastest_ > double(time_.count());
  if (full_) waits(pixels, owed);
  return !full_;
}

void PrepareBudget::waits(double pixels, bool owed) {
  ++left_;
  if (owed) owed_left_ += pixels;
}

void PrepareBudget::made(double pixels, bool owed, Duration took) {
  if (owed) made_ += pixels;
  spent_ += took;
  if (pixels > 0) {
    double rate = double(took.count()) / pixels;
    if (fastest_ == 0 || rate < fastest_) fastest_ = rate;
  }
}

}  // namespace eng
