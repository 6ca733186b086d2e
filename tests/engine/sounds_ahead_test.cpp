// The sounds decoded ahead by a real mixer (offline) from a real asset tree: each played
// later from what was decoded, its file not read again; the long ones left to be decoded
// when they are played.
#include "engine/sounds_ahead.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/files.h"
#include "engine/mixer_audio.h"
#include "tests/support/fixture.h"
#include "tests/support/wav_file.h"

namespace {

using testing_support::EngineTest;

TEST_F(EngineTest, SoundsAreDecodedAheadButTheLongOnes) {
  std::filesystem::create_directories(assets_ / "sounds" / "Drag");
  auto quiet = [](uint32_t i) { return int16_t(i % 2 ? 500 : -500); };
  // Names in the game's search path "sounds" and below it; a long one over the limit.
  const char* shorts[] = {"sounds/a.wav", "sounds/Drag/1.wav"};
  for (auto* name : shorts) testing_support::write_wav(assets_ / name, 0.5, quiet);
  testing_support::write_wav(assets_ / "sounds/long.wav", 2, quiet);
  ASSERT_GT(std::filesystem::file_size(assets_ / "sounds/long.wav"), eng::SoundsAhead::kMostBytes);
  std::ofstream(assets_ / "sounds/voices.txt") << "a.wav\n";
  testing_support::write_wav(assets_ / "outside.wav", 0.5, quiet);

  std::string why;
  auto mixer = eng::MixerAudio::open_offline(why);
  ASSERT_TRUE(mixer) << why;
  eng::MixerAudio* raw = mixer.get();
  engine().audio().set_backend(std::move(mixer));
  eng::SoundsAhead ahead(eng::Files(assets_, data_), engine().audio());
  int decoded = 0;
  while (ahead.decode_next()) ++decoded;
  EXPECT_EQ(decoded, 2) << "the short sounds, nothing else of the folder or the tree";
  EXPECT_TRUE(events("error").empty());

  // What a file holds now is no sound: one decoded ahead still plays, the others cannot.
  for (auto* name : {"sounds/a.wav", "sounds/Drag/1.wav", "sounds/long.wav", "outside.wav"})
    std::ofstream(assets_ / name) << "not a sound any more";
  for (auto* name : shorts) engine().audio().play_effect(name, true);
  EXPECT_EQ(raw->effects_playing(), 2u);
  EXPECT_TRUE(events("error").empty());
  engine().audio().play_effect("sounds/long.wav", true);
  engine().audio().play_effect("outside.wav", true);
  EXPECT_EQ(events("error").size(), 2u) << "decoded only when played";
  EXPECT_EQ(raw->effects_playing(), 2u);
}

TEST_F(EngineTest, SoundsOfTheRestOfTheTreeAreDecodedAheadOnceItHasArrived) {
  std::filesystem::create_directories(assets_ / "sounds");
  auto quiet = [](uint32_t i) { return int16_t(i % 2 ? 500 : -500); };
  testing_support::write_wav(assets_ / "sounds/first.wav", 0.5, quiet);
  std::string why;
  auto mixer = eng::MixerAudio::open_offline(why);
  ASSERT_TRUE(mixer) << why;
  eng::MixerAudio* raw = mixer.get();
  engine().audio().set_backend(std::move(mixer));
  eng::Files files(assets_, data_);
  files.expect_more();
  eng::SoundsAhead ahead(files, engine().audio());
  EXPECT_TRUE(ahead.decode_next());
  EXPECT_FALSE(ahead.decode_next());

  testing_support::write_wav(assets_ / "sounds/rest.wav", 0.5, quiet);
  files.arrived();
  ahead.list(files);
  int decoded = 0;
  while (ahead.decode_next()) ++decoded;
  EXPECT_EQ(decoded, 2) << "both, the first one a look-up";
  std::ofstream(assets_ / "sounds/rest.wav") << "not a sound any more";
  engine().audio().play_effect("sounds/rest.wav", true);
  EXPECT_EQ(raw->effects_playing(), 1u);
  EXPECT_TRUE(events("error").empty());
}

}  // namespace
