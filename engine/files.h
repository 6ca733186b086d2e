#pragma once
// Where the game finds its assets and where it may write.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace eng {

class Files {
 public:
  // Walks the asset tree once (but the writable folder, when it lies inside): lookups of
  // the files found then need no system call.
  Files(std::filesystem::path asset_root, std::filesystem::path writable_dir);

  // Search paths are relative to the asset root and tried after the root, in order.
  void add_search_path(const std::string& folder);
  // A relative name looked up in the root, then in each search path; absolute names as is.
  // The tree as it was walked answers first; a name it lacks is looked for on disk, so a
  // file added since is found (though a walked file of that name in a later search path
  // still comes before it).
  std::optional<std::filesystem::path> find(const std::string& name) const;
  // Whether `file`, as find gave it, was in the asset tree when it was walked.
  bool walked(const std::filesystem::path& file) const { return tree_.contains(file.native()); }
  // Every regular file of the asset tree as it was walked, as find gives it.
  const std::unordered_set<std::string>& walked_files() const { return tree_; }
  const std::filesystem::path& asset_root() const { return root_; }

  // A host whose asset tree arrives in two parts (the page fetches most of it while the
  // splash and the menu play) says so before the first scene: complete() is false until it
  // calls arrived(), which walks the tree again. What needs the second part waits for it
  // (framework/assets_here.h); on_awaited tells the host that the game shows it waits.
  void expect_more() { complete_ = false; }
  void arrived();
  bool complete() const { return complete_; }
  std::function<void()> on_awaited;
  const std::filesystem::path& writable_dir() const { return writable_; }

 private:
  std::filesystem::path root_;
  std::filesystem::path writable_;
  std::vector<std::filesystem::path> search_;
  std::vector<std::string> prefixes_;     // search_ as text ending in a separator
  std::unordered_set<std::string> tree_;  // every regular file walked, as root / relative
  bool complete_ = true;

  void walk();
};

// A new, empty folder under the system's temporary folder, named prefix + a unique suffix;
// nothing when none can be made, and then the reason in `why`, if given.
std::optional<std::filesystem::path> make_temp_folder(const std::string& prefix,
                                                      std::string* why = nullptr);

}  // namespace eng
