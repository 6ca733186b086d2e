// The game's own sounds mixed by SDL_mixer into SDL's disk audio device, on the game's fixed
// clock rather than in real time: 40 s of the cleaning job played by the built-in player over
// the music, with its voices and effects, and not one clipped sample in what was written.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "engine/mixer_audio.h"
#include "host/autoplay.h"
#include "jobs/cleaning/cleaning_scene.h"
#include "keys/keys.h"
#include "tests/support/game_fixture.h"

namespace {

constexpr int kRate = 44100;
constexpr int kFps = 30;
constexpr int kSeconds = 40;

std::atomic<long> mixed_frames{0};

void count_frames(void*, Uint8*, int bytes) {
  mixed_frames += bytes / 4;  // 16-bit stereo
}

// The device SDL_mixer opened: the one id that is not stopped.
SDL_AudioDeviceID open_device() {
  for (SDL_AudioDeviceID id = 1; id < 16; ++id)
    if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED) return id;
  return 0;
}

class MixHeadroomTest : public testing_support::GameTest {
 protected:
  MixHeadroomTest() {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output_.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);  // as fast as asked, not in real time
  }
  ~MixHeadroomTest() override {
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_DISKAUDIODELAY");
    std::remove(output_.c_str());
  }
  std::string output_ = (data_ / "mix.raw").string();
};

TEST_F(MixHeadroomTest, FortySecondsOfMusicVoicesAndEffectsNeverClip) {
  std::string why;
  auto mixer = eng::MixerAudio::open(why);
  ASSERT_TRUE(mixer) << why;
  engine().audio().set_backend(std::move(mixer));
  SDL_AudioDeviceID device = open_device();
  ASSERT_NE(device, 0u);
  // The mixer runs only while the game lets it, one frame of sound per game frame.
  SDL_LockAudioDevice(device);
  Mix_SetPostMix(count_frames, nullptr);
  mixed_frames = 0;

  engine().store().set_bool(keys::soundState, true);
  host::Session session(engine(), {});
  start(GamePlaySceneCleaning::createScene());
  engine().audio().play_music("sounds/bg.mp3", true);  // as the main menu leaves it
  host::Autoplay player(session, false);
  for (int frame = 1; frame <= kSeconds * kFps; ++frame) {
    player.before_frame();
    session.frame();
    long due = long(frame) * kRate / kFps;
    SDL_UnlockAudioDevice(device);
    Uint64 waited_from = SDL_GetTicks64();
    while (mixed_frames < due && SDL_GetTicks64() - waited_from < 5000) SDL_Delay(0);
    if (mixed_frames < due) FAIL() << "the disk device stopped mixing at frame " << frame;
    SDL_LockAudioDevice(device);
  }
  int effects = int(events("effect").size());
  Mix_SetPostMix(nullptr, nullptr);
  SDL_UnlockAudioDevice(device);
  // Closing the device finishes the file.
  engine().audio().set_backend(std::make_unique<eng::SilentAudio>());

  std::ifstream raw(output_, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(raw)), {});
  long clipped = 0, loud = 0;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    int16_t s = int16_t(uint8_t(bytes[i]) | (uint8_t(bytes[i + 1]) << 8));
    clipped += s >= 32767 || s <= -32768;
    loud += s > 8000 || s < -8000;
  }
  long seconds = long(bytes.size() / 4 / kRate);
  std::printf("%ld s mixed, %d effects played, %ld loud and %ld clipped samples\n", seconds,
              effects, loud, clipped);
  EXPECT_GE(seconds, kSeconds);
  EXPECT_GT(effects, 10) << "voices and effects were played";
  EXPECT_GT(loud, 0) << "the mix is not silent";
  EXPECT_EQ(clipped, 0);
}

}  // namespace
