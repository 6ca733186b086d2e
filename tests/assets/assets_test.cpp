// The built asset tree against its catalogue, docs/assets.md: every listed file is found the
// way the game looks it up, images decode at the listed size, sounds decode to real sound,
// and nothing is built that the catalogue leaves out.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/files.h"

namespace {
namespace fs = std::filesystem;

struct Entry {
  std::string name;
  int width = 0, height = 0;  // images only
};

// "Animation/6/{1..18}.png" stands for Animation/6/1.png .. Animation/6/18.png; a name may
// hold several ranges.
std::vector<std::string> expand(const std::string& name) {
  static const std::regex range(R"((.*)\{(\d+)\.\.(\d+)\}(.*))");
  std::smatch m;
  if (!std::regex_match(name, m, range)) return {name};
  std::vector<std::string> names;
  for (int n = std::stoi(m[2]); n <= std::stoi(m[3]); ++n)
    for (auto& each : expand(m[1].str() + std::to_string(n) + m[4].str())) names.push_back(each);
  return names;
}

// Rows "| `NAME` | SIZE | ... |" of the table under the heading `section`.
std::vector<Entry> catalogue(const std::string& section) {
  static const std::regex row(R"(^\| `([^`]+)` \| ([^|]*)\|)");
  static const std::regex size(R"((\d+) x (\d+))");
  std::ifstream in(STATION_CATALOGUE);
  std::vector<Entry> entries;
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("## ")) inside = line == "## " + section;
    std::smatch m, s;
    if (!inside || !std::regex_search(line, m, row)) continue;
    std::string cell = m[2];
    bool sized = std::regex_search(cell, s, size);
    for (auto& name : expand(m[1]))
      entries.push_back({name, sized ? std::stoi(s[1]) : 0, sized ? std::stoi(s[2]) : 0});
  }
  return entries;
}

eng::Files game_files() {
  eng::Files files(STATION_ASSETS, fs::temp_directory_path());
  for (auto folder : {"Armatures", "misc", "scenes", "sounds", "promotion"})
    files.add_search_path(folder);
  return files;
}

// The pictures at twice the pixels are left out: they are the listed ones' twins.
std::set<fs::path> built(const std::string& extension) {
  std::set<fs::path> found;
  for (auto& e : fs::recursive_directory_iterator(STATION_ASSETS))
    if (e.is_regular_file() && e.path().extension() == extension &&
        !e.path().native().ends_with("@2x.png"))
      found.insert(e.path());
  return found;
}

// The loudest sample of a chunk in the mixer's 16-bit stereo format.
int peak(const Mix_Chunk& chunk) {
  int loudest = 0;
  for (Uint32 i = 0; i + 1 < chunk.alen; i += 2) {
    Sint16 sample;
    SDL_memcpy(&sample, chunk.abuf + i, 2);
    loudest = std::max(loudest, std::abs(int(sample)));
  }
  return loudest;
}

TEST(Assets, TheCatalogueMatchesTheBuiltTree) {
  eng::Files files = game_files();
  for (auto [section, extension] : {std::pair{"Images", ".png"}, std::pair{"Sounds", ".mp3"}}) {
    auto entries = catalogue(section);
    ASSERT_FALSE(entries.empty()) << "no rows under \"## " << section << "\"";
    std::set<fs::path> listed;
    for (auto& e : entries) {
      auto path = files.find(e.name);
      EXPECT_TRUE(path) << e.name << " is listed but the game cannot find it";
      if (path) listed.insert(*path);
    }
    for (auto& path : built(extension))
      EXPECT_TRUE(listed.count(path)) << path << " is built but not listed in the catalogue";
  }
}

TEST(Assets, ImagesDecodeAtTheirListedSize) {
  eng::Files files = game_files();
  for (auto& e : catalogue("Images")) {
    auto path = files.find(e.name);
    if (!path) continue;  // reported by the catalogue test
    SDL_Surface* image = IMG_Load(path->c_str());
    ASSERT_TRUE(image) << e.name << ": " << IMG_GetError();
    EXPECT_EQ(image->w, e.width) << e.name;
    EXPECT_EQ(image->h, e.height) << e.name;
    SDL_FreeSurface(image);
  }
}

TEST(Assets, SoundsDecodeToSound) {
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
  ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
  eng::Files files = game_files();
  for (auto& e : catalogue("Sounds")) {
    auto path = files.find(e.name);
    if (!path) continue;  // reported by the catalogue test
    Mix_Chunk* chunk = Mix_LoadWAV(path->c_str());
    EXPECT_TRUE(chunk) << e.name << ": " << Mix_GetError();
    if (!chunk) continue;
    EXPECT_GT(chunk->alen / 4, 44100u / 20) << e.name << " lasts less than 0.05 s";
    EXPECT_GT(peak(*chunk), 3000) << e.name << " is (almost) silent";
    Mix_FreeChunk(chunk);
  }
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace
