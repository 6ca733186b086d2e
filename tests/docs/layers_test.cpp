// Every #include "..." of the tree against the table of docs/architecture.md that says which
// folder may include which: the layers hold only if nothing reaches up or across.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/fixture.h"

namespace {

namespace fs = std::filesystem;

// Folder -> the folders its files may include besides its own ("jobs/<job>/" for every job).
using Table = std::map<std::string, std::set<std::string>>;

// This is the spelling the document's table uses for its one row about jobs, so the two have to
// change together.
const std::string kJob = "jobs/<job>/";

// Lines that do not look like a table row are passed over. A row such as | `app/` | `scenes/`,
// `engine/` | becomes app/ -> {engine/, scenes/}. A document that cannot be opened gives an empty
// table, which the caller has to check.
Table read_table(const fs::path& doc) {
  std::ifstream in(doc);
  std::string line;
  Table table;
  // Folder names may hold lower-case letters, slashes and angle brackets. A name with a digit,
  // hyphen or underscore would not be read as a row.
  const std::regex row(R"(^\| `([a-z<>/]+)` \|(.*)\|$)");
  const std::regex folder("`([a-z<>/]+)`");
  while (std::getline(in, line)) {
    std::smatch m;
    if (!std::regex_match(line, m, row)) continue;
    // The lookup creates the entry even when the second cell names no folder, so a folder that may
    // include nothing else still counts as known.
    auto& allowed = table[m[1]];
    // The iterators below point into this string, so it needs a name and must outlive the loop.
    std::string cells = m[2];
    for (std::sregex_iterator it(cells.begin(), cells.end(), folder), end; it != end; ++it)
      allowed.insert((*it)[1]);
  }
  return table;
}

// "jobs/cleaning/x.h" -> "jobs/<job>/" for the table, "jobs/cleaning/" as its own folder.
std::string folder_of(const std::string& path, bool own) {
  auto slash = path.find('/');
  // A bare file name has no folder; findings tests for this empty result.
  if (slash == std::string::npos) return "";
  std::string top = path.substr(0, slash + 1);
  if (top != "jobs/") return top;
  auto second = path.find('/', slash + 1);
  if (second == std::string::npos) return top;
  // With own set, two jobs give different folders; without it they share one row. That difference
  // lets findings tell a job's own headers from those of another job.
  return own ? path.substr(0, second + 1) : kJob;
}

// Only the last extension counts, so a file named x.h.in is taken in as .in.
bool is_source(const fs::path& p) {
  static const std::set<std::string> kinds = {".cpp", ".h", ".in"};
  return kinds.count(p.extension().string()) > 0;
}

// Every include of the tree under `root` that the table does not allow, one line each, and
// every folder with code that the table leaves out. Build trees and hidden folders are no part
// of the tree.
std::vector<std::string> findings(const fs::path& root, const Table& table) {
  std::vector<std::string> out;
  // Spaces around the # are allowed. Includes in angle brackets do not match and are left alone.
  const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
  std::set<std::string> missing;
  // The loop is written out because it needs the iterator itself for its depth and for stopping
  // the descent.
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
       ++it) {
    std::string name = it->path().filename().string();
    // Only names directly under the root are skipped; a folder called build further down is
    // searched like the others.
    if (it->is_directory() && it.depth() == 0 && (name.starts_with("build") || name[0] == '.')) {
      it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file() || !is_source(it->path())) continue;
    std::string file = fs::relative(it->path(), root).generic_string();
    std::string own = folder_of(file, true), row = folder_of(file, false);
    auto allowed = table.find(row);
    // Files of a folder without a row are not read, as there is nothing to hold them against. The
    // set reports each such folder once, and a source file directly in the root goes by its own
    // name.
    if (allowed == table.end()) {
      if (missing.insert(row.empty() ? file : row).second)
        out.push_back((row.empty() ? file : row) + " has code but no row in the table");
      continue;
    }
    std::ifstream in(it->path());
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
      std::smatch m;
      if (!std::regex_search(line, m, include)) continue;
      std::string target = m[1];
      // An include passes if it stays in the file's own folder or its row is in the allowed set.
      // From jobs/cleaning/ to jobs/shopping/ the own folders differ and the target row is
      // jobs/<job>/, so the allowed set decides.
      std::string to_own = folder_of(target, true), to_row = folder_of(target, false);
      if (to_row.empty()) {
        out.push_back(file + ":" + std::to_string(n) + " includes " + target +
                      ", which names no folder");
      } else if (to_own != own && !allowed->second.count(to_row)) {
        out.push_back(file + ":" + std::to_string(n) + " includes " + target + ": " + row +
                      " may not include " + to_row);
      }
    }
  }
  return out;
}

std::string lines(const std::vector<std::string>& all) {
  std::ostringstream out;
  for (auto& l : all) out << l << "\n";
  return out.str();
}

TEST(Layers, EveryIncludeOfTheTreeIsOneTheTableAllows) {
  Table table = read_table(fs::path(STATION_SOURCE_DIR) / "docs/architecture.md");
  // A changed table format would leave few or no rows and report nearly each folder as missing;
  // this stops first with the real cause.
  ASSERT_GE(table.size(), 10u) << "the table of docs/architecture.md was not found";
  auto found = findings(STATION_SOURCE_DIR, table);
  EXPECT_TRUE(found.empty()) << lines(found);
}

// A small tree with the faults the check is there for.
class LayersFixture : public ::testing::Test {
 protected:
  void SetUp() override { root_ = testing_support::make_temp_dir(); }
  void TearDown() override { fs::remove_all(root_); }
  void write(const std::string& file, const std::string& text) {
    fs::create_directories((root_ / file).parent_path());
    std::ofstream(root_ / file) << text;
  }
  fs::path root_;
  // The job row does not list itself, which is what forbids one job to include another. engine/
  // has an empty set and may use only its own files.
  const Table table_ = {{"engine/", {}},
                        {"framework/", {"engine/"}},
                        {"scenes/", {"framework/", "engine/"}},
                        {kJob, {"framework/", "engine/"}},
                        {"app/", {kJob, "scenes/", "framework/", "engine/"}}};
};

TEST_F(LayersFixture, AJobIncludingASceneOrAnotherJobIsFoundWithItsLine) {
  write("jobs/cleaning/cleaning_scene.cpp",
        "#include \"jobs/cleaning/cleaning_scene.h\"\n"
        "#include \"framework/job_scene.h\"\n"
        "#include \"scenes/level_up.h\"\n"
        "  #  include \"jobs/shopping/shopping_scene.h\"\n");
  write("app/root.cpp", "#include \"jobs/cleaning/cleaning_scene.h\"\n#include <vector>\n");
  write("build-asan/x.cpp", "#include \"scenes/anything.h\"\n");
  EXPECT_EQ(findings(root_, table_),
            (std::vector<std::string>{
                "jobs/cleaning/cleaning_scene.cpp:3 includes scenes/level_up.h: jobs/<job>/ may "
                "not include scenes/",
                "jobs/cleaning/cleaning_scene.cpp:4 includes jobs/shopping/shopping_scene.h: "
                "jobs/<job>/ may not include jobs/<job>/"}));
}

TEST_F(LayersFixture, ASceneIncludingAJobAFolderOutsideTheTableAndABareNameAreFound) {
  write("scenes/selection.cpp", "#include \"jobs/cleaning/cleaning_scene.h\"\n");
  write("engine/node.cpp", "#include \"node.h\"\n");
  write("gadgets/g.h", "#pragma once\n");
  auto found = findings(root_, table_);
  // The order in which a directory is walked is unspecified, so findings from several files are
  // sorted before comparing.
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::string>{
                       "engine/node.cpp:1 includes node.h, which names no folder",
                       "gadgets/ has code but no row in the table",
                       "scenes/selection.cpp:1 includes jobs/cleaning/cleaning_scene.h: scenes/ "
                       "may not include jobs/<job>/"}));
}

}  // namespace
