/*
 * Turns scene sources into binary files under the test's temporary asset root, where the engine's
 * own file lookup finds them. Text is read, parsed and encoded by the scene tools, then written
 * under scenes/, while the constructor supplies the images and the particle file beside it. Load
 * errors are read back from the trace that the base fixture collects.
 */
#pragma once
// Scene sources of tests/data/scenes compiled into a test's asset root, with small images, so the
// loader finds them as the game would.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/fixture.h"
#include "tests/support/pixels.h"
#include "tools/scene_text.h"
#include "tools/scene_writer.h"

namespace testing_support {

// A file that cannot be opened gives an empty text, not an error.
inline std::string read_text(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The base constructor has already made the engine and assets_, so the folders can be filled here,
// before the test body loads a scene.
class SceneTest : public EngineTest {
 protected:
  SceneTest() {
    engine().files().add_search_path("scenes");
    std::filesystem::create_directories(assets_ / "scenes");
    std::filesystem::create_directories(assets_ / "particles");
    // copy_file throws if the source is missing, which fails the test before its body starts.
    std::filesystem::copy_file(source_dir() / "heart.plist", assets_ / "particles/heart.plist");
    for (auto* image : {"title.png", "bar.png", "body.png", "face.png", "face_late.png"})
      write_solid_png(assets_ / image, 40, 20, {200, 200, 200});
  }
  static std::filesystem::path source_dir() {
    return std::filesystem::path(STATION_TEST_DATA) / "scenes";
  }
  eng::scene::SceneData parse(const std::string& name) {
    std::string error;
    auto data = scenec::parse(read_text(source_dir() / (name + ".scene")), name, error);
    EXPECT_TRUE(data) << error;
    // A source that does not parse fails the test but still returns empty data, so the caller
    // never dereferences an empty result.
    return data ? *data : eng::scene::SceneData{};
  }
  // Compiles tests/data/scenes/NAME.scene into the asset root as scenes/NAME.csb.
  std::vector<uint8_t> compile(const std::string& name) {
    auto bytes = scenec::encode(parse(name));
    write_scene(name + ".csb", bytes);
    return bytes;
  }
  // Takes raw bytes, so a test can also place a file that compile() would not produce; an existing
  // file of that name is replaced.
  void write_scene(const std::string& file, const std::vector<uint8_t>& bytes) {
    std::ofstream out(assets_ / "scenes" / file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  std::vector<std::string> errors() const {
    std::vector<std::string> out;
    for (auto& e : events("error")) out.push_back(e.str("text"));
    return out;
  }
};

}  // namespace testing_support
