// The game's own files (those of the asset tree when the engine was made) are read once in
// the engine's life: image sizes, scene files, particle descriptions. Files written since
// are read each time, and a missing file is reported each time it is asked for. Read ahead,
// they are all read at once and none is opened again.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/particle_description.h"
#include "engine/read_ahead.h"
#include "engine/scene_loader.h"
#include "tests/support/scene_fixture.h"

using namespace eng;

namespace {

class KeptFilesTest : public testing_support::SceneTest {
 protected:
  // Restarts the engine on the asset root as the fixture has filled it, as the game's would.
  void restart_engine() {
    engine_.reset();
    engine_ = std::make_unique<Engine>(Engine::Options{assets_, data_, 1, nullptr});
    engine().files().add_search_path("scenes");
  }
  void write_particles(const std::string& name, int rate) {
    std::ofstream(assets_ / name) << "rate = " << rate << "\n";
  }

  // What each kind of file reads as now, as text; and how to rewrite it so that it reads
  // otherwise.
  struct Kind {
    const char* what;
    const char* extension;
    std::string (*read)(KeptFilesTest&, const std::string& name);
    void (*write)(KeptFilesTest&, const std::string& name, int variant);
    const char* missing_error;
  };
  static const std::vector<Kind>& kinds() {
    static const std::vector<Kind> all = {
        {"image size", ".png",
         [](KeptFilesTest& t, const std::string& name) {
           t.engine().textures().remove_all();  // as each scene's creation does
           auto size = t.engine().textures().get(name)->size();
           return std::to_string(int(size.w)) + "x" + std::to_string(int(size.h));
         },
         [](KeptFilesTest& t, const std::string& name, int variant) {
           testing_support::write_solid_png(t.assets_ / name, 10 + variant, 10, {0, 0, 255});
         },
         "image not found: "},
        {"scene file", ".csb",
         [](KeptFilesTest&, const std::string& name) {
           auto data = read_scene_file(name);
           return data ? data->nodes[0].name : std::string();
         },
         [](KeptFilesTest& t, const std::string& name, int variant) {
           t.write_scene(name, scenec::encode(t.parse(variant ? "girl" : "clock")));
         },
         "scene file not found: "},
        {"particle description", ".plist",
         [](KeptFilesTest&, const std::string& name) {
           auto d = load_particle_description(name);
           return d ? std::to_string(int(d->rate)) : std::string();
         },
         [](KeptFilesTest& t, const std::string& name, int variant) {
           t.write_particles(name, 10 + variant);
         },
         "particle file not found: "},
    };
    return all;
  }
};

TEST_F(KeptFilesTest, TheGamesOwnFilesAreReadOnceAndLaterOnesEachTime) {
  for (auto& kind : kinds()) {
    SCOPED_TRACE(kind.what);
    const std::string own = std::string("own") + kind.extension;
    const std::string later = std::string("later") + kind.extension;
    kind.write(*this, own, 0);
    restart_engine();
    std::string first = kind.read(*this, own);
    kind.write(*this, own, 1);
    EXPECT_EQ(kind.read(*this, own), first) << "read once";

    kind.write(*this, later, 0);
    std::string before = kind.read(*this, later);
    kind.write(*this, later, 1);
    EXPECT_NE(kind.read(*this, later), before) << "read anew";
  }
  EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(KeptFilesTest, ReadAheadTheGamesOwnFilesAreNotOpenedAgain) {
  for (auto& kind : kinds()) {
    SCOPED_TRACE(kind.what);
    const std::string own = std::string("own") + kind.extension;
    kind.write(*this, own, 0);
    restart_engine();
    std::string want = kind.read(*this, own);
    restart_engine();
    read_asset_files_ahead(engine());
    kind.write(*this, own, 1);
    EXPECT_EQ(kind.read(*this, own), want);
  }
  EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(KeptFilesTest, ADamagedFileOfTheTreeIsReportedOnceWhenReadAhead) {
  write_scene("damaged.csb", {'n', 'o', 't', ' ', 'a', ' ', 's', 'c', 'e', 'n', 'e'});
  restart_engine();
  read_asset_files_ahead(engine());
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_NE(errors()[0].find("scenes/damaged.csb"), std::string::npos) << errors()[0];
  EXPECT_EQ(read_scene_file("damaged.csb"), nullptr);
  EXPECT_EQ(errors().size(), 1u);
}

TEST_F(KeptFilesTest, AMissingFileIsReportedEachTimeAndFoundOnceWritten) {
  for (auto& kind : kinds()) {
    SCOPED_TRACE(kind.what);
    const std::string name = std::string("absent") + kind.extension;
    trace_.clear();
    kind.read(*this, name);
    kind.read(*this, name);
    const std::vector<std::string> reported(2, kind.missing_error + name);
    EXPECT_EQ(errors(), reported);
    kind.write(*this, name, 0);
    EXPECT_NE(kind.read(*this, name), "");
    EXPECT_EQ(errors().size(), 2u);
  }
}

}  // namespace
