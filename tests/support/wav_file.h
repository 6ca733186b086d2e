#pragma once
// Sound files for the tests of the mix: 16-bit mono WAV at 22050 Hz.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>

namespace testing_support {

constexpr uint32_t kWavRate = 22050;

// `seconds` of sound, sample i being `sample(i)`.
inline void write_wav(const std::filesystem::path& file, double seconds,
                      const std::function<int16_t(uint32_t)>& sample) {
  const auto samples = static_cast<uint32_t>(seconds * kWavRate);
  std::ofstream out(file, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4), u32(36 + samples * 2), out.write("WAVEfmt ", 8);
  u32(16), u16(1), u16(1), u32(kWavRate), u32(kWavRate * 2), u16(2), u16(16);
  out.write("data", 4), u32(samples * 2);
  for (uint32_t i = 0; i < samples; ++i) u16(static_cast<uint16_t>(sample(i)));
}

}  // namespace testing_support
