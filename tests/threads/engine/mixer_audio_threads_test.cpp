// The mix on a real audio device (SDL's dummy driver, whose thread asks for sound at its own
// pace): the game's thread starts and stops music and effects while the device's thread
// renders the mix from them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/mixer_audio.h"
#include "tests/support/fixture.h"
#include "tests/support/wav_file.h"

namespace {

using testing_support::EngineTest;

// A short square tone as a WAV file.
void write_beep(const std::filesystem::path& file) {
  testing_support::write_wav(file, 0.2,
                             [](uint32_t i) { return int16_t(i % 50 < 25 ? 6000 : -6000); });
}

TEST_F(EngineTest, TheGameChangesTheMixWhileTheDeviceRendersIt) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  write_beep(assets_ / "beep.wav");
  std::ofstream(assets_ / "voices.txt") << "beep.wav\n";
  std::string why;
  auto mixer = eng::MixerAudio::open(why);
  ASSERT_TRUE(mixer) << why;
  eng::MixerAudio* raw = mixer.get();
  auto& audio = engine().audio();
  audio.set_backend(std::move(mixer));
  audio.read_voices("voices.txt");
  audio.play_music("beep.wav", true);
  Uint64 until = SDL_GetTicks64() + 300;
  for (int i = 0; SDL_GetTicks64() < until; ++i) {
    audio.play_effect("beep.wav", i % 3 == 0);
    audio.set_music_volume(float(i % 2));
    if (i % 5 == 0) audio.stop_all_effects();
    SDL_Delay(5);
  }
  EXPECT_TRUE(raw->music_playing());
  audio.set_backend(std::make_unique<eng::SilentAudio>());  // closes the device
  unsetenv("SDL_AUDIODRIVER");
  EXPECT_TRUE(events("error").empty());
}

// A tone rising in pitch, so that every stretch of it differs from the others.
void write_sweep(const std::filesystem::path& file, double seconds) {
  testing_support::write_wav(file, seconds, [](uint32_t i) {
    double t = double(i) / testing_support::kWavRate;
    return int16_t(9000 * std::sin(2 * M_PI * (200 + 400 * t) * t));
  });
}

// The samples between the first and the last that are not silent.
std::vector<int16_t> sounding(std::vector<int16_t> s) {
  auto loud = [](int16_t v) { return v != 0; };
  auto first = std::find_if(s.begin(), s.end(), loud);
  auto last = std::find_if(s.rbegin(), s.rend(), loud).base();
  return first < last ? std::vector<int16_t>(first, last) : std::vector<int16_t>{};
}

// On a device the music is decoded as it plays, a buffer at a time; offline it is decoded
// whole. Both must be heard the same, sample for sample: SDL's disk driver writes what the
// device is handed to a file.
TEST_F(EngineTest, MusicDecodedAsItPlaysSoundsAsMusicDecodedWhole) {
  write_sweep(assets_ / "sweep.wav", 1.5);
  std::string cmd =
      "lame --quiet " + (assets_ / "sweep.wav").string() + " " + (assets_ / "sweep.mp3").string();
  ASSERT_EQ(std::system(cmd.c_str()), 0) << "lame makes the MP3 file";
  auto& audio = engine().audio();
  std::string why;

  auto offline = eng::MixerAudio::open_offline(why);
  ASSERT_TRUE(offline) << why;
  std::vector<int16_t> whole(2 * size_t(2.5 * offline->rate()));
  eng::MixerAudio* raw = offline.get();
  const int rate = raw->rate();
  audio.set_backend(std::move(offline));
  audio.play_music("sweep.mp3", false);
  raw->render(whole.data(), whole.size() / 2);
  audio.set_backend(std::make_unique<eng::SilentAudio>());

  // A folder of its own: another build's run of this test may be playing at the same time.
  const auto out_dir = testing_support::make_temp_dir();
  const auto played = out_dir / "device-out.raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", played.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "1", 1);  // ms a buffer: many times real time
  auto device = eng::MixerAudio::open(why);
  ASSERT_TRUE(device) << why;
  raw = device.get();
  audio.set_backend(std::move(device));
  audio.play_music("sweep.mp3", false);
  EXPECT_TRUE(raw->music_playing());
  for (Uint64 until = SDL_GetTicks64() + 10000; raw->music_playing() && SDL_GetTicks64() < until;)
    SDL_Delay(2);
  EXPECT_FALSE(raw->music_playing()) << "the tune ends";
  SDL_Delay(20);  // the limiter's look-ahead still holds the last few milliseconds
  audio.set_backend(std::make_unique<eng::SilentAudio>());
  for (auto* name : {"SDL_AUDIODRIVER", "SDL_DISKAUDIOFILE", "SDL_DISKAUDIODELAY"}) unsetenv(name);

  std::ifstream in(played, std::ios::binary);
  std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
  std::vector<int16_t> heard(bytes.size() / 2);
  std::memcpy(heard.data(), bytes.data(), heard.size() * 2);
  std::filesystem::remove_all(out_dir);
  auto expected = sounding(whole);
  heard = sounding(heard);
  ASSERT_GT(expected.size(), size_t(2 * rate)) << "a second of the tune at least";
  ASSERT_GE(heard.size(), expected.size());
  heard.resize(expected.size());
  EXPECT_TRUE(heard == expected) << "the device plays the samples of the whole decode";
  EXPECT_TRUE(events("error").empty());
}

}  // namespace
