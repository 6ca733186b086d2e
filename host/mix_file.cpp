/*
 * Renders each step's sound just before the step and packs it into a WAV held in memory. finish()
 * belongs after the last step and runs once, as it renders one step more.
 */
#include "host/mix_file.h"

#include <cmath>
#include <vector>

#include "engine/director.h"
#include "engine/mixer_audio.h"
#include "engine/whole_file.h"

namespace host {
namespace {

void put(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(char((value >> (8 * i)) & 0xff));
}

}  // namespace

MixFile::MixFile(Session& session, eng::MixerAudio& audio, std::filesystem::path file)
    : audio_(audio), file_(std::move(file)) {
  // The hook keeps a plain pointer, so this object must stay in place while the session steps.
  session.before_step.push_back([this] { mix_step(); });
}

void MixFile::mix_step() {
  // Whole frames of sound per step, the remainders carried so that none is lost.
  const long long rate = audio_.rate();
  const long long steps_a_second = std::lround(1 / eng::Director::kStep);
  // At 11025 frames and 30 steps a second, step 0 gets 367 frames and step 1 gets 368.
  size_t frames = size_t((steps_ + 1) * rate / steps_a_second - steps_ * rate / steps_a_second);
  ++steps_;
  std::vector<int16_t> mixed(2 * frames);
  audio_.render(mixed.data(), frames);
  for (int16_t s : mixed) put(samples_, uint16_t(s), 2);
}

std::string MixFile::finish() {
  mix_step();
  const uint32_t rate = uint32_t(audio_.rate()), data = uint32_t(samples_.size());
  std::string wav = "RIFF";
  // 36 is the header's length after this field.
  put(wav, 36 + data, 4);
  wav += "WAVEfmt ";
  put(wav, 16, 4);
  put(wav, 1, 2);  // PCM
  put(wav, 2, 2);  // stereo
  put(wav, rate, 4);
  put(wav, rate * 4, 4);
  put(wav, 4, 2);
  put(wav, 16, 2);
  wav += "data";
  put(wav, data, 4);
  wav += samples_;
  return eng::write_whole_file(file_, wav);
}

}  // namespace host
