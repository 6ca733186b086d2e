#include "engine/sound_mix.h"

#include <algorithm>
#include <cmath>

namespace eng {

SoundMix::SoundMix(int rate)
    : rate_(rate),
      duck_step_(float((1 - kDuckedMusic) / (kDuckSeconds * rate))),
      look_ahead_(size_t(std::lround(kLookAheadSeconds * rate))),
      release_(float(1 / (kReleaseSeconds * rate))),
      delayed_(2 * look_ahead_, 0.0f),
      recent_(look_ahead_ + 1, 1.0f),
      recent_sum_(double(look_ahead_ + 1)) {}

void SoundMix::play_music(std::shared_ptr<const Pcm> pcm, bool loop) {
  music_ = {};
  if (!pcm || pcm->frames() == 0) return;
  music_.pcm = std::move(pcm);
  music_.loop = loop;
}

void SoundMix::play_effect(std::shared_ptr<const Pcm> pcm, bool loop, float pan, float gain,
                           bool voice) {
  if (!pcm || pcm->frames() == 0) return;
  pan = std::clamp(pan, -1.0f, 1.0f);
  effects_.push_back({std::move(pcm), 0, loop, std::min(1.0f, 1 - pan) * gain,
                      std::min(1.0f, 1 + pan) * gain, voice});
}

bool SoundMix::add(Voice& v, float gain, float& l, float& r) {
  if (v.at >= v.pcm->frames()) {
    if (!v.loop) return false;
    v.at = 0;
  }
  const int16_t* s = &v.pcm->samples[2 * v.at++];
  l += float(s[0]) / 32768 * v.left * gain;
  r += float(s[1]) / 32768 * v.right * gain;
  return true;
}

// The look-ahead limiter. The gain each frame needs is the smallest over the look-ahead of
// those its frames ask for, so it is down before a peak comes out of the delay; a running
// average of that over the look-ahead makes the ramp smooth and still reaches the smallest
// by the time its frame is played. After a peak the gain comes back with the release.
float SoundMix::limit(float& l, float& r) {
  float loudest = std::max(std::abs(l), std::abs(r));
  float asks = loudest > kCeiling ? kCeiling / loudest : 1.0f;
  while (!minima_.empty() && minima_.back().second >= asks) minima_.pop_back();
  minima_.push_back({frame_, asks});
  while (minima_.front().first + look_ahead_ < frame_) minima_.pop_front();
  held_ = std::min(minima_.front().second, held_ + (1 - held_) * release_);
  recent_sum_ += held_ - recent_.front();
  recent_.pop_front();
  recent_.push_back(held_);
  ++frame_;
  delayed_.push_back(l);
  delayed_.push_back(r);
  l = delayed_.front();
  delayed_.pop_front();
  r = delayed_.front();
  delayed_.pop_front();
  return float(recent_sum_ / double(recent_.size()));
}

void SoundMix::render(int16_t* out, size_t frames, const int16_t* streamed_music) {
  auto to_sample = [](float v) {
    return int16_t(std::clamp(std::lround(v * 32767.0f), -32767L, 32767L));
  };
  for (size_t f = 0; f < frames; ++f) {
    bool voice = std::any_of(effects_.begin(), effects_.end(), [](auto& v) { return v.voice; });
    float duck_to = voice ? kDuckedMusic : 1.0f;
    duck_ = duck_ < duck_to ? std::min(duck_to, duck_ + duck_step_)
                            : std::max(duck_to, duck_ - duck_step_);
    float l = 0, r = 0;
    float music_gain = kMusicLevel * music_volume_ * duck_;
    if (music_.pcm && !add(music_, music_gain, l, r)) music_ = {};
    if (streamed_music) {
      l += float(streamed_music[2 * f]) / 32768 * music_gain;
      r += float(streamed_music[2 * f + 1]) / 32768 * music_gain;
    }
    std::erase_if(effects_, [&](Voice& v) { return !add(v, kEffectLevel, l, r); });
    float gain = limit(l, r);
    out[2 * f] = to_sample(l * gain);
    out[2 * f + 1] = to_sample(r * gain);
  }
}

}  // namespace eng
