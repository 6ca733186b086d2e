#pragma once
// The persistent key-value store of booleans, integers and strings. Reads and writes are
// immediate in memory and safe from any thread; flush() puts the map on disk atomically
// (temporary file, synced, renamed), so neither a crash nor a power cut mid-write damages the
// stored file or loses a write that flush() has reported done.
#include <jansson.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <variant>

namespace eng {

class Store {
 public:
  // Loads `file` if it exists. A damaged file is reported, kept aside as `file`.damaged (or
  // .damaged-2, -3... when that name is taken), and the store starts empty; if it cannot be
  // moved aside, or exists but cannot be read (a folder, a FIFO), the store leaves it alone and
  // writes nothing this run. A value the store does not model (another JSON type, an integer out of
  // range) reads as the default and is written back as it was, until the game writes that key.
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

  // Writes the map to disk if anything changed since the last flush; true when it wrote. A
  // failure is reported once with its reason, and again when writing works once more.
  bool flush();
  // Whether the last write failed: what the game has written since is not on disk.
  bool failing() const {
    std::lock_guard lock(mutex_);
    return failing_;
  }
  // Whether the file is left as it is this run (it could not be read or kept aside): nothing
  // the game writes reaches the disk.
  bool frozen() const { return frozen_; }
  const std::filesystem::path& file() const { return file_; }

 private:
  using Value = std::variant<bool, int, std::string>;
  void set(const std::string& key, Value value);
  void load();
  // Writes `text` to the file through a temporary one; the reason when it fails.
  std::string write_file(const char* text);

  std::filesystem::path file_;
  mutable std::mutex mutex_;
  std::map<std::string, Value> values_;
  json_t* kept_ = nullptr;  // the values of the file the store does not model, by key
  bool dirty_ = false;
  bool frozen_ = false;  // a damaged file stayed in place: never overwrite it
  bool failing_ = false;
};

}  // namespace eng
