// Loading a large scene (301 nodes, 300 tracks): the compiled binary against its text source.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/engine.h"
#include "engine/scene_format.h"
#include "engine/scene_loader.h"
#include "tools/scene_text.h"
#include "tools/scene_writer.h"

namespace {

// Reads the file on the first call and keeps the text for the life of the process; later calls
// only return the reference.
const std::string& big_source() {
  static const std::string text = [] {
    std::ifstream in(std::filesystem::path(STATION_BENCH_DATA) / "big.scene", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }();
  return text;
}

// Compiled in memory from the same text, so both formats describe one scene.
const std::vector<uint8_t>& big_binary() {
  static const std::vector<uint8_t> bytes = [] {
    std::string error;
    return scenec::encode(*scenec::parse(big_source(), "big.scene", error));
  }();
  return bytes;
}

void ParseTextSource(benchmark::State& state) {
  std::string error;
  for (auto _ : state) benchmark::DoNotOptimize(scenec::parse(big_source(), "big.scene", error));
  // The rate counts text bytes here and binary bytes in DecodeBinary, so compare the two by time
  // per iteration, not by throughput.
  state.SetBytesProcessed(int64_t(state.iterations() * big_source().size()));
}
BENCHMARK(ParseTextSource);

void DecodeBinary(benchmark::State& state) {
  std::string error;
  for (auto _ : state) benchmark::DoNotOptimize(eng::scene::decode(big_binary(), error));
  state.SetBytesProcessed(int64_t(state.iterations() * big_binary().size()));
}
BENCHMARK(DecodeBinary);

// Decoding and building the node tree, with the sprite's image measured once.
void LoadNodeTree(benchmark::State& state) {
  auto made = eng::make_temp_folder("station-bench-");
  if (!made) std::abort();
  std::filesystem::path dir = *made;
  {
    // Just the PNG signature and the start of its IHDR chunk, giving 40 x 40 in big-endian: enough
    // to measure the image, with no pixel data.
    const unsigned char png[24] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13,
                                   'I',  'H', 'D', 'R', 0,    0,    0,    40,   0, 0, 0, 40};
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // engine is made.
    std::ofstream(dir / "b.png", std::ios::binary).write(reinterpret_cast<const char*>(png), 24);
    eng::Engine engine({dir, dir, 1, nullptr});
    for (auto _ : state) benchmark::DoNotOptimize(eng::load_scene_bytes("big.csb", big_binary()));
  }
  // The engine's block has ended by now, so nothing of it outlives its folder.
  std::filesystem::remove_all(dir);
}
BENCHMARK(LoadNodeTree);

}  // namespace
