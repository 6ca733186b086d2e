// Finding assets through the search paths: the tree walked when the files are made answers
// in the same order as the disk, and what it lacks is still looked for on disk.
#include "engine/files.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/fixture.h"

namespace fs = std::filesystem;

namespace {

class FilesTest : public ::testing::Test {
 protected:
  FilesTest()
      : root_(testing_support::make_temp_dir()), outside_(testing_support::make_temp_dir()) {
    for (auto* f : {"a.png", "scenes/a.png", "scenes/b.csb", "sounds/b.csb", "sounds/Sub/d.mp3",
                    "data/photo.png"})
      touch(root_ / f);
  }
  ~FilesTest() override {
    fs::remove_all(root_);
    fs::remove_all(outside_);
  }
  static void touch(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "x";
  }
  // The game's layout: the writable folder inside the asset root, to show it is not walked.
  eng::Files make() const {
    eng::Files files(root_, root_ / "data");
    for (auto* folder : {"scenes", "sounds"}) files.add_search_path(folder);
    return files;
  }
  fs::path root_, outside_;
};

TEST_F(FilesTest, NamesAreFoundInTheRootThenEachSearchPathInOrder) {
  struct Case {
    const char* name;
    const char* found;  // relative to the root; empty when not found
  };
  const Case cases[] = {
      {"a.png", "a.png"},                  // the root before a search path
      {"b.csb", "scenes/b.csb"},           // the first search path that has it
      {"Sub/d.mp3", "sounds/Sub/d.mp3"},   // a later search path, through a folder
      {"sounds/b.csb", "sounds/b.csb"},    // a name with its folder, from the root
      {"scenes//b.csb", "scenes//b.csb"},  // spelt otherwise: found on disk
      {"missing.png", ""},
      {"scenes", ""},  // a folder is no file
      {"", ""},
  };
  eng::Files files = make();
  for (auto& c : cases) {
    auto found = files.find(c.name);
    if (*c.found)
      EXPECT_EQ(found, root_ / c.found) << c.name;
    else
      EXPECT_FALSE(found) << c.name;
  }
}

TEST_F(FilesTest, FilesAddedAfterTheWalkAreFoundButNotTakenForWalkedOnes) {
  eng::Files files = make();
  EXPECT_FALSE(files.find("late.csb"));
  touch(root_ / "sounds/late.csb");
  EXPECT_EQ(files.find("late.csb"), root_ / "sounds/late.csb");
  touch(root_ / "late.png");
  EXPECT_EQ(files.find("late.png"), root_ / "late.png");
  EXPECT_FALSE(files.walked(root_ / "late.png"));
  EXPECT_FALSE(files.walked(root_ / "sounds/late.csb"));
  EXPECT_TRUE(files.walked(*files.find("Sub/d.mp3")));
}

TEST_F(FilesTest, TheWritableFolderAndAbsoluteNamesAreNeverWalked) {
  eng::Files files = make();
  auto photo = files.find("data/photo.png");
  ASSERT_TRUE(photo);
  EXPECT_FALSE(files.walked(*photo));
  touch(outside_ / "shot.png");
  auto absolute = files.find((outside_ / "shot.png").string());
  EXPECT_EQ(absolute, outside_ / "shot.png");
  EXPECT_FALSE(files.walked(*absolute));
  EXPECT_FALSE(files.find((outside_ / "none.png").string()));
  EXPECT_EQ(files.find((root_ / "a.png").string()), root_ / "a.png");
}

TEST_F(FilesTest, AMissingRootFindsOnlyAbsoluteNames) {
  touch(outside_ / "x.png");
  eng::Files files(root_ / "nowhere", outside_);
  EXPECT_FALSE(files.find("a.png"));
  EXPECT_EQ(files.find((outside_ / "x.png").string()), outside_ / "x.png");
}

}  // namespace
