// The scene-file checks the jobs' asset tests share.
#include "tests/support/scene_checks.h"

#include <gtest/gtest.h>

#include "engine/scene_loader.h"

namespace testing_support {

std::vector<std::string> numbered(const std::string& prefix, int first, int last) {
  std::vector<std::string> names;
  // Both ends count: "item" with 2 and 4 gives item2, item3, item4. A first above last gives an
  // empty list.
  for (int i = first; i <= last; ++i) names.push_back(prefix + std::to_string(i));
  return names;
}

std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

void expectAnimationsAndReachableKeys(const std::vector<FileNames>& rows) {
  for (auto& row : rows) {
    auto data = eng::read_scene_file(row.file);
    // Leaves the function at the first unreadable file, so the rows after it go unchecked; the
    // expectations below let the loop go on.
    ASSERT_TRUE(data) << row.file;
    for (auto& name : row.names) {
      bool found = false;
      for (auto& c : data->clips) found |= c.name == name;
      EXPECT_TRUE(found) << row.file << ": " << name;
    }
    for (auto& track : data->tracks)
      for (auto& key : track.keys) {
        bool inside = false;
        // A clip's first and last frames both belong to it: with clips 0 to 10 and 20 to 30, keys
        // at 10 and 20 pass and one at 15 fails.
        for (auto& c : data->clips) inside |= key.frame >= c.first && key.frame <= c.last;
        EXPECT_TRUE(inside) << row.file << ": key " << key.frame << " of " << track.node;
      }
  }
}

}  // namespace testing_support
