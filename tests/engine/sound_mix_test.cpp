// The mix itself, on tones made here: the limiter holds the loudest moment under its ceiling
// without a clipped sample, the music ducks under a spoken line and comes back, and the sound
// button's volume silences only the music.
#include "engine/sound_mix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kRate = 44100;

// A stereo tone peaking at -1 dBFS, as loud as any of the game's files may be.
std::shared_ptr<const eng::Pcm> tone(double seconds, double hz, bool square = false) {
  auto pcm = std::make_shared<eng::Pcm>();
  for (int i = 0; i < int(seconds * kRate); ++i) {
    double s = std::sin(2 * M_PI * hz * i / kRate);
    if (square) s = s < 0 ? -1 : 1;
    auto v = int16_t(std::lround(0.89 * 32767 * s));
    pcm->samples.insert(pcm->samples.end(), {v, v});
  }
  return pcm;
}

std::shared_ptr<const eng::Pcm> silence(double seconds) {
  auto pcm = std::make_shared<eng::Pcm>();
  pcm->samples.assign(2 * size_t(seconds * kRate), 0);
  return pcm;
}

std::vector<int16_t> render(eng::SoundMix& mix, double seconds) {
  std::vector<int16_t> out(2 * size_t(seconds * kRate));
  mix.render(out.data(), out.size() / 2);
  return out;
}

double peak(const std::vector<int16_t>& s, size_t from = 0, size_t to = SIZE_MAX) {
  int most = 0;
  for (size_t i = from; i < std::min(to, s.size()); ++i) most = std::max(most, std::abs(int(s[i])));
  return most / 32768.0;
}

double db(double v) {
  return 20 * std::log10(v);
}

// The RMS level of a window of the left channel, in dBFS.
double level(const std::vector<int16_t>& s, double from, double seconds) {
  double sum = 0;
  size_t a = size_t(from * kRate), n = size_t(seconds * kRate);
  for (size_t i = a; i < a + n; ++i) sum += double(s[2 * i]) * s[2 * i] / (32768.0 * 32768.0);
  return 10 * std::log10(sum / double(n));
}

TEST(SoundMixTest, TheLoudestMomentIsHeldUnderTheCeilingWithoutAClippedSample) {
  // The loudest there is: square music, a square voice and two square effects, all started
  // in one frame and all at -1 dBFS, nearly twice full scale together.
  eng::SoundMix mix(kRate);
  mix.play_music(tone(2, 220, true), true);
  mix.play_effect(tone(1, 330, true), false, 0, 1, true);
  mix.play_effect(tone(1, 440, true), false, -0.5f, 1, false);
  mix.play_effect(tone(1, 550, true), false, 0.5f, 1, false);
  auto out = render(mix, 1.5);
  long clipped =
      std::count_if(out.begin(), out.end(), [](int16_t s) { return s >= 32767 || s <= -32767; });
  EXPECT_EQ(clipped, 0);
  EXPECT_LE(db(peak(out)), -1.0);
  EXPECT_GE(db(peak(out)), -3.0);
  // An effect alone is played as it is, not lowered.
  eng::SoundMix quiet(kRate);
  quiet.play_effect(tone(0.5, 440), false, 0, 0.5f, false);
  EXPECT_NEAR(peak(render(quiet, 0.5)), 0.89 * eng::SoundMix::kEffectLevel * 0.5, 0.002);
}

TEST(SoundMixTest, TheMusicDucksUnderASpokenLineAndComesBack) {
  eng::SoundMix mix(kRate);
  mix.play_music(tone(4, 440), true);
  auto before = render(mix, 0.5);
  // A silent spoken line, so that what is heard is the music alone.
  mix.play_effect(silence(1), false, 0, 1, true);
  auto during = render(mix, 1);
  auto after = render(mix, 0.5);
  double full = level(before, 0.2, 0.2);
  EXPECT_NEAR(full - level(during, 0.2, 0.6), 9, 0.3) << "ducked by 9 dB";
  EXPECT_GT(level(during, 0, 0.03), full - 3) << "a ramp down, not a jump";
  EXPECT_NEAR(level(after, 0.2, 0.2), full, 0.1) << "back once the line has ended";
  EXPECT_GT(level(after, 0, 0.03), full - 9 + 1) << "a ramp up";
  EXPECT_LT(level(after, 0, 0.03), full - 3);

  // An effect that is not a spoken line leaves the music as it is.
  mix.play_effect(silence(1), false, 0, 1, false);
  EXPECT_NEAR(level(render(mix, 1), 0.2, 0.6), full, 0.1);
}

TEST(SoundMixTest, TheMusicVolumeSilencesTheMusicAndNotTheEffects) {
  eng::SoundMix mix(kRate);
  mix.play_music(tone(2, 440), true);
  mix.set_music_volume(0);
  EXPECT_EQ(peak(render(mix, 0.5)), 0) << "silent, yet playing on";
  EXPECT_TRUE(mix.music_playing());
  mix.play_effect(tone(0.2, 880), false, 0, 1, false);
  EXPECT_GT(peak(render(mix, 0.3)), 0.5);
  EXPECT_EQ(mix.effects_playing(), 0u) << "an effect once played is gone";
  mix.set_music_volume(1);
  EXPECT_NEAR(peak(render(mix, 0.3)), 0.89 * eng::SoundMix::kMusicLevel, 0.002);
}

}  // namespace
