// The game's own sounds mixed on the game's fixed clock (a step's worth of sound after each
// step, as the headless host's --mix does), so that no stall of a machine can change what is
// mixed: 40 s of the cleaning job played by the built-in player over the music, and the
// loudest moment there can be (the loudest spoken line and the two loudest effects started in
// one frame over the music), each without a clipped sample.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "engine/mixer_audio.h"
#include "host/autoplay.h"
#include "jobs/cleaning/cleaning_scene.h"
#include "keys/keys.h"
#include "tests/support/game_fixture.h"

namespace {

constexpr int kFps = 30;

struct Levels {
  long clipped = 0, loud = 0;
  int peak = 0;
  void add(const std::vector<int16_t>& samples) {
    for (int16_t s : samples) {
      clipped += s >= 32767 || s <= -32767;
      loud += s > 8000 || s < -8000;
      peak = std::max(peak, std::abs(int(s)));
    }
  }
  double peak_db() const { return 20 * std::log10(peak / 32768.0); }
};

class MixHeadroomTest : public testing_support::GameTest {
 protected:
  MixHeadroomTest() {
    std::string why;
    auto mixer = eng::MixerAudio::open_offline(why);
    EXPECT_TRUE(mixer) << why;
    mixer_ = mixer.get();
    if (mixer) engine().audio().set_backend(std::move(mixer));
    engine().audio().read_voices("sounds/voices.txt");
  }
  // The next `frames` of the mix.
  std::vector<int16_t> mixed(size_t frames) {
    std::vector<int16_t> out(2 * frames);
    mixer_->render(out.data(), frames);
    return out;
  }
  size_t frames_a_step() const { return size_t(mixer_->rate() / kFps); }
  eng::MixerAudio* mixer_ = nullptr;
};

TEST_F(MixHeadroomTest, FortySecondsOfMusicVoicesAndEffectsNeverClip) {
  ASSERT_TRUE(mixer_);
  engine().store().set_bool(keys::soundState, true);
  host::Session session(engine(), {});
  start(GamePlaySceneCleaning::createScene());
  engine().audio().play_music("sounds/bg.mp3", true);  // as the main menu leaves it
  host::Autoplay player(session, false);
  Levels levels;
  for (int frame = 1; frame <= 40 * kFps; ++frame) {
    player.before_frame();
    session.frame();
    levels.add(mixed(frames_a_step()));
  }
  int effects = int(events("effect").size());
  std::printf("%d effects played; %ld loud and %ld clipped samples, peak %.2f dBFS\n", effects,
              levels.loud, levels.clipped, levels.peak_db());
  EXPECT_GT(effects, 10) << "voices and effects were played";
  EXPECT_GT(levels.loud, 0) << "the mix is not silent";
  EXPECT_EQ(levels.clipped, 0);
}

TEST_F(MixHeadroomTest, TheLoudestLineAndTwoEffectsAtOnceOverTheMusicPeakUnderTheCeiling) {
  ASSERT_TRUE(mixer_);
  auto& audio = engine().audio();
  // Each sound's peak, measured alone through the mix.
  std::vector<std::pair<int, std::string>> voices, effects;
  std::filesystem::path root = STATION_ASSETS;
  for (auto& f : std::filesystem::recursive_directory_iterator(root / "sounds")) {
    if (f.path().extension() != ".mp3" || f.path().filename() == "bg.mp3") continue;
    std::string name = f.path().lexically_relative(root).string();
    audio.play_effect(name, false);
    Levels alone;
    while (mixer_->effects_playing()) alone.add(mixed(frames_a_step()));
    (audio.is_voice(name) ? voices : effects).push_back({alone.peak, name});
  }
  ASSERT_FALSE(voices.empty());
  ASSERT_GE(effects.size(), 2u);
  std::sort(voices.rbegin(), voices.rend());
  std::sort(effects.rbegin(), effects.rend());
  audio.set_music_volume(1);
  audio.play_music("sounds/bg.mp3", true);
  mixed(mixer_->rate());  // into the tune
  audio.play_effect(voices[0].second, false);
  audio.play_effect(effects[0].second, false);
  audio.play_effect(effects[1].second, false);
  Levels together;
  while (mixer_->effects_playing()) together.add(mixed(frames_a_step()));
  std::printf("%s, %s and %s over the music: peak %.2f dBFS, %ld clipped samples\n",
              voices[0].second.c_str(), effects[0].second.c_str(), effects[1].second.c_str(),
              together.peak_db(), together.clipped);
  EXPECT_EQ(together.clipped, 0);
  EXPECT_LE(together.peak_db(), -1.0);
  EXPECT_GE(together.peak_db(), -3.0) << "loud moments are loud";
}

}  // namespace
