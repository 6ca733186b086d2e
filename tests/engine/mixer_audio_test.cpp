// Real sound files decoded by SDL_mixer and mixed by the game's own mix.
#include "engine/mixer_audio.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "tests/support/fixture.h"
#include "tests/support/wav_file.h"

using testing_support::EngineTest;

namespace {

// A sine tone as a WAV file.
void write_tone(const std::filesystem::path& file, double seconds, double hz) {
  testing_support::write_wav(file, seconds, [hz](uint32_t i) {
    return int16_t(8000 * std::sin(2 * M_PI * hz * i / testing_support::kWavRate));
  });
}

// Offline, so that what is heard can be measured: the mix rendered on the test's own clock.
class MixerAudioTest : public EngineTest {
 protected:
  MixerAudioTest() {
    write_tone(assets_ / "tone.wav", 2, 440);
    write_tone(assets_ / "high.wav", 2, 880);
    std::string cmd =
        "lame --quiet " + (assets_ / "tone.wav").string() + " " + (assets_ / "tune.mp3").string();
    EXPECT_EQ(std::system(cmd.c_str()), 0) << "lame makes the MP3 file";
    std::string why;
    auto mixer = eng::MixerAudio::open_offline(why);
    EXPECT_TRUE(mixer) << why;
    mixer_ = mixer.get();
    if (mixer) engine().audio().set_backend(std::move(mixer));
  }
  eng::Audio& audio() { return engine().audio(); }
  // The peak of the next `seconds` of the mix, as a fraction of full scale; the first 10 ms,
  // which the limiter's look-ahead still holds from before, left out.
  double peak(double seconds) {
    std::vector<int16_t> out(2 * size_t(seconds * mixer_->rate()));
    mixer_->render(out.data(), out.size() / 2);
    int most = 0;
    for (size_t i = 2 * size_t(0.01 * mixer_->rate()); i < out.size(); ++i)
      most = std::max(most, std::abs(int(out[i])));
    return most / 32768.0;
  }
  eng::MixerAudio* mixer_ = nullptr;
};

TEST_F(MixerAudioTest, MusicAndSeveralEffectsPlayTogether) {
  ASSERT_TRUE(mixer_);
  EXPECT_EQ(mixer_->rate(), 44100);
  audio().play_music("tune.mp3", true);
  audio().set_music_volume(1);
  EXPECT_TRUE(mixer_->music_playing());
  double tone = 8000.0 / 32768;
  EXPECT_NEAR(peak(0.5), tone * eng::SoundMix::kMusicLevel, 0.01) << "the decoded MP3";
  audio().set_music_volume(0.5f);
  EXPECT_NEAR(peak(0.5), tone * eng::SoundMix::kMusicLevel / 2, 0.01)
      << "the volume scales the music's level";
  audio().set_music_volume(0);
  audio().play_effect("tone.wav", false);
  audio().play_effect("high.wav", true, 1, -1);
  audio().play_effect("tone.mp3", false);  // missing: reported by the facade
  audio().play_effect("tune.mp3", false, 1, 0.5f, 0.25f);
  EXPECT_EQ(mixer_->effects_playing(), 3u);
  EXPECT_GT(peak(0.5), tone * eng::SoundMix::kEffectLevel);
  audio().stop_all_effects();
  EXPECT_EQ(mixer_->effects_playing(), 0u);
  EXPECT_EQ(peak(0.1), 0);
  EXPECT_TRUE(mixer_->music_playing()) << "stopping effects leaves the music";
  EXPECT_EQ(events("error").size(), 1u);
}

TEST_F(MixerAudioTest, ManyEffectsAtOnceAllPlay) {
  ASSERT_TRUE(mixer_);
  for (int i = 0; i < 40; ++i) audio().play_effect("tone.wav", true);
  EXPECT_EQ(mixer_->effects_playing(), 40u);
}

TEST_F(MixerAudioTest, UndecodableSoundIsReportedOnceAndSilent) {
  ASSERT_TRUE(mixer_);
  struct {
    const char* what;
    std::function<void()> play;
  } cases[] = {
      {"sound", [&] { audio().play_effect("noise.mp3", false); }},
      {"music", [&] { audio().play_music("noise2.mp3", true); }},
  };
  for (auto* name : {"noise.mp3", "noise2.mp3"})
    std::ofstream(assets_ / name) << "not a sound at all";
  for (auto& c : cases) {
    trace_.clear();
    c.play();
    c.play();
    auto errors = events("error");
    ASSERT_EQ(errors.size(), 1u) << c.what << ": each file is decoded once";
    EXPECT_NE(errors[0].str("text").find(c.what), std::string::npos) << c.what;
  }
  EXPECT_EQ(mixer_->effects_playing(), 0u);
  EXPECT_FALSE(mixer_->music_playing());
}

// A spoken line named in the voice list ducks the music; any other effect does not.
TEST_F(MixerAudioTest, TheSpokenLinesOfTheVoiceListDuckTheMusic) {
  ASSERT_TRUE(mixer_);
  write_tone(assets_ / "quiet-line.wav", 2, 0);
  write_tone(assets_ / "quiet-effect.wav", 2, 0);
  std::ofstream(assets_ / "voices.txt") << "quiet-line.wav\n";
  audio().read_voices("voices.txt");
  audio().read_voices("missing.txt");
  EXPECT_EQ(events("error").size(), 1u) << "a missing list is reported, and changes nothing";
  audio().play_music("tune.mp3", true);
  double music = 8000.0 / 32768 * eng::SoundMix::kMusicLevel;
  audio().play_effect("quiet-effect.wav", false);
  EXPECT_NEAR(peak(0.5), music, 0.01);
  audio().play_effect("quiet-line.wav", false);
  peak(0.2);  // the ramp down
  EXPECT_NEAR(peak(0.5), music * eng::SoundMix::kDuckedMusic, 0.01);
}

}  // namespace
