// Real sound files decoded and played by SDL_mixer on SDL's dummy audio device.
#include "engine/mixer_audio.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "tests/support/fixture.h"

using testing_support::EngineTest;

namespace {

// A 16-bit mono sine tone as a WAV file.
void write_tone(const std::filesystem::path& file, double seconds, double hz) {
  const int rate = 22050;
  const auto samples = static_cast<uint32_t>(seconds * rate);
  std::ofstream out(file, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4), u32(36 + samples * 2), out.write("WAVEfmt ", 8);
  u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
  out.write("data", 4), u32(samples * 2);
  for (uint32_t i = 0; i < samples; ++i)
    u16(static_cast<uint16_t>(int16_t(8000 * std::sin(2 * M_PI * hz * i / rate))));
}

class MixerAudioTest : public EngineTest {
 protected:
  MixerAudioTest() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    write_tone(assets_ / "tone.wav", 2, 440);
    write_tone(assets_ / "high.wav", 2, 880);
    std::string cmd =
        "lame --quiet " + (assets_ / "tone.wav").string() + " " + (assets_ / "tune.mp3").string();
    EXPECT_EQ(std::system(cmd.c_str()), 0) << "lame makes the MP3 file";
    std::string why;
    auto mixer = eng::MixerAudio::open(why);
    EXPECT_TRUE(mixer) << why;
    if (mixer) engine().audio().set_backend(std::move(mixer));
  }
  eng::Audio& audio() { return engine().audio(); }
};

TEST_F(MixerAudioTest, MusicAndSeveralEffectsPlayTogether) {
  audio().play_music("tune.mp3", true);
  audio().set_music_volume(1);
  int full = Mix_VolumeMusic(-1);
  audio().set_music_volume(0.5f);
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  EXPECT_GT(full, 0);
  EXPECT_NEAR(Mix_VolumeMusic(-1), full / 2, 1) << "the volume scales the music's level";
  audio().play_effect("tone.wav", false);
  audio().play_effect("high.wav", true, 1, -1);
  audio().play_effect("tone.mp3", false);  // missing: reported by the facade
  audio().play_effect("tune.mp3", false, 1, 0.5f, 0.25f);
  EXPECT_EQ(Mix_Playing(-1), 3);
  audio().stop_all_effects();
  EXPECT_EQ(Mix_Playing(-1), 0);
  EXPECT_EQ(Mix_PlayingMusic(), 1) << "stopping effects leaves the music";
  EXPECT_EQ(events("error").size(), 1u);
}

TEST_F(MixerAudioTest, ManyEffectsAtOnceGetMoreChannels) {
  for (int i = 0; i < 40; ++i) audio().play_effect("tone.wav", true);
  EXPECT_EQ(Mix_Playing(-1), 40);
}

TEST_F(MixerAudioTest, UndecodableSoundIsReportedOnceAndSilent) {
  std::ofstream(assets_ / "noise.mp3") << "not a sound at all";
  struct {
    const char* what;
    std::function<void()> play;
  } cases[] = {
      {"effect", [&] { audio().play_effect("noise.mp3", false); }},
      {"music", [&] { audio().play_music("noise.mp3", true); }},
  };
  for (auto& c : cases) {
    trace_.clear();
    c.play();
    c.play();
    auto errors = events("error");
    // Effects are decoded once per file; music is opened each time it starts.
    ASSERT_EQ(errors.size(), std::string(c.what) == "effect" ? 1u : 2u) << c.what;
    EXPECT_NE(errors[0].str("text").find("noise.mp3"), std::string::npos) << c.what;
  }
  EXPECT_EQ(Mix_Playing(-1), 0);
  EXPECT_EQ(Mix_PlayingMusic(), 0);
}

}  // namespace
