/*
 * Resolves asset names to paths, first from a set of paths gathered by walking the asset tree,
 * then from the disk. The constructor and arrived() fill that set through walk(), and find() joins
 * each prefix to the name as text to look it up. search_ and prefixes_ must grow together, so that
 * both passes try the folders in the same order.
 */
#include "engine/files.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace eng {
namespace fs = std::filesystem;

namespace {

// "assets" becomes "assets/", but "assets/" stays as it is: a doubled separator would never match
// a walked path. Empty stays empty, as a lone separator would mean the file system's root.
std::string as_prefix(const fs::path& folder) {
  std::string text = folder.native();
  if (!text.empty() && text.back() != fs::path::preferred_separator)
    text += fs::path::preferred_separator;
  return text;
}

// Compares the folders themselves, not their spelling; an error, such as a folder that does not
// exist, counts as different.
bool same_folder(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  return fs::equivalent(a, b, ec);
}

}  // namespace

Files::Files(fs::path asset_root, fs::path writable_dir)
    : root_(std::move(asset_root)), writable_(std::move(writable_dir)) {
  search_.push_back(root_);
  prefixes_.push_back(as_prefix(root_));
  walk();
}

void Files::arrived() {
  walk();
  complete_ = true;
}

void Files::walk() {
  tree_.clear();
  // A tree that cannot be walked (or only partly) leaves its files to the lookups on disk.
  std::error_code failed, entry;
  for (auto it = fs::recursive_directory_iterator(
           root_, fs::directory_options::skip_permission_denied, failed);
       !failed && it != fs::end(it); it.increment(failed)) {
    if (it->is_directory(entry) && same_folder(it->path(), writable_))
      it.disable_recursion_pending();
    else if (it->is_regular_file(entry))
      tree_.insert(it->path().native());
  }
}

void Files::add_search_path(const std::string& folder) {
  search_.push_back(root_ / folder);
  prefixes_.push_back(as_prefix(search_.back()));
}

std::optional<fs::path> Files::find(const std::string& name) const {
  if (name.empty()) return std::nullopt;
  // Plain text, as the walk wrote it: a name spelt otherwise (an absolute one, "a//b") is
  // simply not in the tree and is looked for on disk.
  std::string walked_name;
  for (auto& prefix : prefixes_) {
    walked_name.assign(prefix).append(name);
    if (tree_.contains(walked_name)) return fs::path(std::move(walked_name));
  }
  // Errors are dropped: a path that cannot be examined counts as not found.
  std::error_code ec;
  fs::path p(name);
  if (p.is_absolute()) return fs::is_regular_file(p, ec) ? std::optional(p) : std::nullopt;
  for (auto& dir : search_) {
    fs::path candidate = dir / p;
    if (fs::is_regular_file(candidate, ec)) return candidate;
  }
  return std::nullopt;
}

std::optional<fs::path> make_temp_folder(const std::string& prefix, std::string* why) {
  std::error_code ec;
  fs::path temp = fs::temp_directory_path(ec);
  if (ec) {
    if (why) *why = "no temporary folder: " + ec.message();
    return std::nullopt;
  }
  // mkdtemp overwrites the six X's in place, so afterwards `pattern` holds the real folder name.
  std::string pattern = (temp / (prefix + "XXXXXX")).string();
  if (!mkdtemp(pattern.data())) {
    if (why) *why = "cannot make a folder in " + temp.string() + ": " + std::strerror(errno);
    return std::nullopt;
  }
  return fs::path(pattern);
}

}  // namespace eng
