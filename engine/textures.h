#pragma once
// Images by name. Each image is looked up and measured once; the pixels are decoded only
// by the renderer. A missing or unreadable image is reported once and has no size.
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "engine/geometry.h"

namespace eng {

class Files;

class Textures {
 public:
  struct Entry {
    std::filesystem::path file;  // empty when the image is missing
    Size size;
  };
  explicit Textures(const Files& files) : files_(files) {}
  const Entry& get(const std::string& name);
  void remove_all() {
    cache_.clear();
    ++generation_;
  }
  size_t count() const { return cache_.size(); }
  // Changes whenever the cache is emptied, so renderers know to drop their decoded images.
  uint64_t generation() const { return generation_; }

 private:
  const Files& files_;
  std::map<std::string, Entry> cache_;
  uint64_t generation_ = 0;
};

// Width and height from a PNG file's header, without decoding it.
std::optional<Size> png_size(const std::filesystem::path& file);

}  // namespace eng
