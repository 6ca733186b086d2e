#pragma once
// The asset tree's sound effects decoded before they are first played, one file at a time in
// frames with time to spare: decoding a job's opening line or a long effect took the step
// that first played it a large part of a frame on a slow tablet. Files too long for one
// frame (the music, which streams as it plays) are left to be decoded at need.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace eng {

class Audio;
class Files;

class SoundsAhead {
 public:
  // About eight seconds of the game's sounds.
  static constexpr std::uintmax_t kMostBytes = 64 * 1024;

  // The sounds under "sounds/" of the tree as `files` walked it.
  SoundsAhead(const Files& files, Audio& audio);
  // Lists them anew once the tree was walked again (the rest of it arrived); those decoded
  // already cost only a look-up.
  void list(const Files& files);
  // Decodes the next file; false once none is left.
  bool decode_next();

 private:
  Audio& audio_;
  std::vector<std::filesystem::path> left_;  // the last to decode first
};

}  // namespace eng
