#pragma once
// What was read from files of the asset tree as it was walked, kept by file for the engine's
// life: the game's own files do not change while it runs, so each is read and decoded once,
// whatever name finds it, and one that cannot be read is reported once. Any other file (one
// written since) is read anew each time.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/files.h"

namespace eng {

template <class T>
class KeptFiles {
 public:
  using Reader = std::function<std::shared_ptr<const T>(
      const std::string& name, const std::optional<std::filesystem::path>& found)>;
  explicit KeptFiles(const Files& files) : files_(files) {}

  // What `read` makes of the file `name` (as the files find it, or nothing); read reports its
  // own failures and returns null for them.
  std::shared_ptr<const T> get(const std::string& name, const Reader& read) {
    auto found = files_.find(name);
    bool keep = found && files_.walked(*found);
    if (keep) {
      auto kept = kept_.find(found->native());
      if (kept != kept_.end()) return kept->second;
    }
    auto value = read(name, found);
    if (keep) kept_.emplace(found->native(), value);
    return value;
  }

 private:
  const Files& files_;
  std::unordered_map<std::string, std::shared_ptr<const T>> kept_;
};

}  // namespace eng
