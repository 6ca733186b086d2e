#pragma once
// How many of a coming scene's textures each frame of a fade makes ahead of need: a small
// budget of time a frame, judged by what making textures has cost so far, but always at
// least the pixels still owed (the images the scene's first frame draws) spread over the
// frames left, so all of those are made by the last one. The others are made only on time
// to spare. Once an image does not fit, none after it does on time that frame: each pass
// goes through the scene's images in the same order, so a large one gets its turn at the
// front of a frame.
#include <chrono>

namespace eng {

class PrepareBudget {
 public:
  using Duration = std::chrono::steady_clock::duration;
  static constexpr Duration kPerFrame = std::chrono::microseconds(250);

  // Starts a frame's pass, `frames_left` (this one included, at least 1) before the scene
  // shows, with `time` for what is not owed yet. False once the last pass left nothing to
  // make: no pass is needed any more.
  bool new_frame(int frames_left, Duration time = kPerFrame);
  // Whether an image of this many pixels is made now; counted as left when not.
  bool fits(double pixels, bool owed);
  // An image that cannot be made yet (not decoded), counted as left.
  void waits(double pixels, bool owed);
  void made(double pixels, bool owed, Duration took);

 private:
  bool first_ = true;     // no pass has run yet
  int left_ = 0;          // images the last pass left
  double owed_left_ = 0;  // the pixels of those owed
  double must_ = 0;       // owed pixels this frame makes whatever they cost
  double made_ = 0;       // owed pixels made this frame
  Duration spent_{};
  Duration time_ = kPerFrame;
  bool full_ = false;
  double fastest_ = 0;  // the least time a pixel has taken, in ticks of Duration; 0: unknown
};

}  // namespace eng
