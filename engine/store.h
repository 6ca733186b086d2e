#pragma once
// The persistent key-value store of booleans, integers and strings. Reads and writes are
// immediate in memory and safe from any thread; flush() puts the map on disk atomically
// (temporary file, flush, rename), so a crash mid-write never damages the stored file.
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <variant>

namespace eng {

class Store {
 public:
  // Loads `file` if it exists. A damaged file is reported, kept aside as `file`.damaged,
  // and the store starts empty.
  explicit Store(std::filesystem::path file);
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  bool get_bool(const std::string& key, bool fallback) const;
  int get_int(const std::string& key, int fallback) const;
  std::string get_string(const std::string& key, const std::string& fallback) const;
  void set_bool(const std::string& key, bool value);
  void set_int(const std::string& key, int value);
  void set_string(const std::string& key, const std::string& value);

  // Writes the map to disk if anything changed since the last flush; true when it wrote.
  bool flush();
  const std::filesystem::path& file() const { return file_; }

 private:
  using Value = std::variant<bool, int, std::string>;
  void set(const std::string& key, Value value);
  void load();

  std::filesystem::path file_;
  mutable std::mutex mutex_;
  std::map<std::string, Value> values_;
  bool dirty_ = false;
};

}  // namespace eng
