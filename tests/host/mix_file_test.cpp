// station --mix through the real executable: a WAV of the play, the same bytes each run, as
// long as the play; a mix that cannot be written ends the run with a line saying so.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/support/fixture.h"

namespace {

namespace fs = std::filesystem;

std::string bytes_of(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

uint32_t le(const std::string& b, size_t at, int n) {
  uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | uint8_t(b[at + size_t(i)]);
  return v;
}

class MixFileTest : public ::testing::Test {
 protected:
  // Runs station headless for 8 s: the launch and into the main menu; its status.
  int mix(const fs::path& wav) {
    std::string cmd = std::string(STATION_BINARY) + " --headless --seconds 8 --mix " +
                      wav.string() + " 2>" + (dir_ / "err").string();
    return WEXITSTATUS(std::system(cmd.c_str()));
  }
  ~MixFileTest() override { fs::remove_all(dir_); }
  fs::path dir_ = testing_support::make_temp_dir();
};

TEST_F(MixFileTest, APlaysMixIsAWavOfItsLengthTheSameEachRun) {
  ASSERT_EQ(mix(dir_ / "a.wav"), 0) << bytes_of(dir_ / "err");
  ASSERT_EQ(mix(dir_ / "b.wav"), 0);
  std::string a = bytes_of(dir_ / "a.wav");
  ASSERT_GT(a.size(), 44u);
  EXPECT_EQ(a, bytes_of(dir_ / "b.wav")) << "byte for byte";
  EXPECT_EQ(a.substr(0, 4), "RIFF");
  EXPECT_EQ(a.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(le(a, 22, 2), 2u) << "stereo";
  EXPECT_EQ(le(a, 24, 4), 44100u);
  EXPECT_EQ(le(a, 34, 2), 16u) << "bits";
  EXPECT_EQ(le(a, 40, 4), a.size() - 44) << "the data is all there";
  // 240 steps of 1470 frames, and the sound of the last step after it.
  EXPECT_EQ((a.size() - 44) / 4, 241u * 1470);
  bool sound = false;
  for (size_t i = 44; i + 1 < a.size() && !sound; i += 2) sound = le(a, i, 2) != 0;
  EXPECT_TRUE(sound) << "the main menu's music is in it";
  EXPECT_FALSE(fs::exists(dir_ / "a.wav.tmp"));
}

TEST_F(MixFileTest, AMixThatCannotBeWrittenEndsTheRunWithALineSayingSo) {
  fs::path wav = dir_ / "no-such-folder" / "mix.wav";
  EXPECT_EQ(mix(wav), 1);
  std::string err = bytes_of(dir_ / "err");
  EXPECT_NE(err.find("station: the mix " + wav.string() + " is not written ("), std::string::npos)
      << err;
}

}  // namespace
