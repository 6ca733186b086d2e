#include "engine/files.h"

#include <stdlib.h>

#include <system_error>

namespace eng {
namespace fs = std::filesystem;

Files::Files(fs::path asset_root, fs::path writable_dir)
    : root_(std::move(asset_root)), writable_(std::move(writable_dir)) {
  search_.push_back(root_);
}

void Files::add_search_path(const std::string& folder) {
  search_.push_back(root_ / folder);
}

std::optional<fs::path> Files::find(const std::string& name) const {
  std::error_code ec;
  fs::path p(name);
  if (name.empty()) return std::nullopt;
  if (p.is_absolute()) return fs::is_regular_file(p, ec) ? std::optional(p) : std::nullopt;
  for (auto& dir : search_) {
    fs::path candidate = dir / p;
    if (fs::is_regular_file(candidate, ec)) return candidate;
  }
  return std::nullopt;
}

std::optional<fs::path> make_temp_folder(const std::string& prefix) {
  std::error_code ec;
  std::string pattern = (fs::temp_directory_path(ec) / (prefix + "XXXXXX")).string();
  if (!mkdtemp(pattern.data())) return std::nullopt;
  return fs::path(pattern);
}

}  // namespace eng
