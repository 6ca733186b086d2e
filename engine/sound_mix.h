#pragma once
// The game's mix, sample by sample: one looping music and any number of effects, panned,
// mixed in floating point at fixed levels. While a spoken line plays the music ducks (9 dB
// down, 0.15 s ramps) so the voice is heard over it, and a look-ahead limiter keeps the sum
// under kCeiling, so several loud sounds at once are held down instead of clipping. The
// same mix feeds the audio device and the headless host's mix file; it knows no clock but
// the frames it renders.
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace eng {

// A decoded sound: 16-bit stereo frames, interleaved, at the mix's rate.
struct Pcm {
  std::vector<int16_t> samples;
  size_t frames() const { return samples.size() / 2; }
};

class SoundMix {
 public:
  // A file peaks at -1 dBFS at most; at these levels every effect is at least as loud as the
  // music, and the limiter takes care of the moments when several sound together.
  static constexpr float kMusicLevel = 0.30f;
  static constexpr float kEffectLevel = 0.60f;
  static constexpr float kDuckedMusic = 0.355f;  // -9 dB
  static constexpr double kDuckSeconds = 0.15;
  static constexpr float kCeiling = 0.84f;  // -1.5 dBFS
  static constexpr double kLookAheadSeconds = 0.005;
  static constexpr double kReleaseSeconds = 0.08;

  explicit SoundMix(int rate);

  int rate() const { return rate_; }
  void play_music(std::shared_ptr<const Pcm> pcm, bool loop);
  void set_music_volume(float volume) { music_volume_ = volume; }
  // `voice`: a spoken line, which ducks the music while it plays.
  void play_effect(std::shared_ptr<const Pcm> pcm, bool loop, float pan, float gain, bool voice);
  void stop_all_effects() { effects_.clear(); }
  size_t effects_playing() const { return effects_.size(); }
  bool music_playing() const { return music_.pcm != nullptr; }

  // The next `frames` frames of the mix into `out` (stereo, interleaved). `streamed_music`,
  // when the music is decoded as it plays rather than whole beforehand: its next `frames`
  // frames, in the music's place (it may be `out` itself).
  void render(int16_t* out, size_t frames, const int16_t* streamed_music = nullptr);

 private:
  struct Voice {
    std::shared_ptr<const Pcm> pcm;
    size_t at = 0;  // the next frame
    bool loop = false;
    float left = 1, right = 1;
    bool voice = false;
  };
  // Adds the voice's next frame into (l, r); false once it has ended.
  static bool add(Voice& v, float gain, float& l, float& r);
  float limit(float& l, float& r);

  int rate_;
  Voice music_;
  std::vector<Voice> effects_;
  float music_volume_ = 1;
  float duck_ = 1;  // the music's ducking gain now
  float duck_step_;
  // The limiter: the input delayed by the look-ahead, the gains each frame asks for, the
  // smallest of them over the look-ahead (a queue of (frame, gain) rising from its front),
  // and the running average of those minima that becomes the gain.
  size_t look_ahead_;
  float release_;
  std::deque<float> delayed_;
  std::deque<std::pair<uint64_t, float>> minima_;
  std::deque<float> recent_;
  double recent_sum_ = 0;
  float held_ = 1;  // the last minimum after release
  uint64_t frame_ = 0;
};

}  // namespace eng
