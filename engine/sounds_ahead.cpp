/*
 * Queues the short .mp3 and .wav files under the sounds folder, then hands the audio backend one
 * per call.
 */
#include "engine/sounds_ahead.h"

#include <algorithm>
#include <functional>
#include <system_error>

#include "engine/audio.h"
#include "engine/files.h"

namespace eng {

SoundsAhead::SoundsAhead(const Files& files, Audio& audio) : audio_(audio) {
  list(files);
}

void SoundsAhead::list(const Files& files) {
  left_.clear();
  // The closing slash keeps out siblings such as "sounds2/a.wav".
  const std::string folder = (files.asset_root() / "sounds").native() + "/";
  for (const std::string& name : files.walked_files()) {
    std::filesystem::path file = name;
    std::error_code ec;
    if (name.starts_with(folder) && (file.extension() == ".mp3" || file.extension() == ".wav") &&
        std::filesystem::file_size(file, ec) <= kMostBytes && !ec)
      left_.push_back(file);
  }
  // Descending, since decode_next() takes from the back: a, b, c are stored c, b, a and a goes
  // first.
  std::sort(left_.begin(), left_.end(), std::greater<>());
}

bool SoundsAhead::decode_next() {
  if (left_.empty()) return false;
  audio_.backend().decode_ahead(left_.back());
  left_.pop_back();
  return true;
}

}  // namespace eng
