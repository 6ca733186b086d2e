// The mix on a real audio device (SDL's dummy driver, whose thread asks for sound at its own
// pace): the game's thread starts and stops music and effects while the device's thread
// renders the mix from them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/mixer_audio.h"
#include "tests/support/fixture.h"

namespace {

using testing_support::EngineTest;

// A short 16-bit mono tone as a WAV file.
void write_beep(const std::filesystem::path& file) {
  const uint32_t rate = 22050, samples = rate / 5;
  std::ofstream out(file, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4), u32(36 + samples * 2), out.write("WAVEfmt ", 8);
  u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
  out.write("data", 4), u32(samples * 2);
  for (uint32_t i = 0; i < samples; ++i) u16(uint16_t(int16_t(i % 50 < 25 ? 6000 : -6000)));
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

}  // namespace
