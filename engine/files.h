#pragma once
// Where the game finds its assets and where it may write.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class Files {
 public:
  Files(std::filesystem::path asset_root, std::filesystem::path writable_dir);

  // Search paths are relative to the asset root and tried after the root, in order.
  void add_search_path(const std::string& folder);
  // A relative name looked up in the root, then in each search path; absolute names as is.
  std::optional<std::filesystem::path> find(const std::string& name) const;
  const std::filesystem::path& asset_root() const { return root_; }
  const std::filesystem::path& writable_dir() const { return writable_; }

 private:
  std::filesystem::path root_;
  std::filesystem::path writable_;
  std::vector<std::filesystem::path> search_;
};

// A new, empty folder under the system's temporary folder, named prefix + a unique suffix;
// nothing when none can be made.
std::optional<std::filesystem::path> make_temp_folder(const std::string& prefix);

}  // namespace eng
