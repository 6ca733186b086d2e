#include "engine/store.h"

#include <fcntl.h>
#include <jansson.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/trace.h"
#include "engine/whole_file.h"

namespace eng {
namespace fs = std::filesystem;

// kept_ must exist before load(), which adds to it. load() takes no lock because no other thread
// has the store yet.
Store::Store(fs::path file) : file_(std::move(file)), kept_(json_object()) {
  load();
}

Store::~Store() {
  // flush() reads kept_, so it has to come before the reference is given up.
  flush();
  json_decref(kept_);
}

namespace {

// The file's bytes; nothing when it does not exist, and the reason in `why` when it exists
// but cannot be read. Opened without waiting: a FIFO or a device in its place is reported,
// not read (nobody may ever write into it).
std::optional<std::string> read_file(const fs::path& file, std::string& why) {
  int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) why = std::strerror(errno);
    return std::nullopt;
  }
  struct stat st {};
  std::string bytes;
  if (::fstat(fd, &st) != 0) {
    why = std::strerror(errno);
  } else if (!S_ISREG(st.st_mode)) {
    why = S_ISDIR(st.st_mode)    ? "a folder, not a file"
          : S_ISFIFO(st.st_mode) ? "a FIFO, not a file"
                                 : "a device or socket, not a file";
  } else {
    char block[1 << 14];
    for (;;) {
      ssize_t n = ::read(fd, block, sizeof block);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) why = std::strerror(errno);
      if (n <= 0) break;
      bytes.append(block, size_t(n));
    }
  }
  ::close(fd);
  if (!why.empty()) return std::nullopt;
  return bytes;
}

// The first of `file`.damaged, `file`.damaged-2, -3... that does not exist, so that no file
// kept aside before is replaced.
fs::path aside_name(const fs::path& file) {
  std::error_code ec;
  fs::path aside = file;
  aside += ".damaged";
  // A name that cannot even be looked at (too long) is tried as it is: the rename says why.
  for (int n = 2; fs::exists(fs::symlink_status(aside, ec)) && !ec; ++n) {
    aside = file;
    aside += ".damaged-" + std::to_string(n);
  }
  return aside;
}

}  // namespace

void Store::load() {
  std::string unreadable;
  auto bytes = read_file(file_, unreadable);
  if (!unreadable.empty()) {
    // Not damaged, perhaps only out of reach for now: nothing of it may be lost.
    frozen_ = true;
    report_error("cannot read key-value file " + file_.string() + " (" + unreadable +
                 "); it stays as it is and this run's keys are not written");
    return;
  }
  if (!bytes) return;
  json_error_t err;
  // Strings holding U+0000 are what the store itself writes for a text with a NUL.
  json_t* root = json_loadb(bytes->data(), bytes->size(), JSON_ALLOW_NUL, &err);
  if (!root || !json_is_object(root)) {
    std::string why = "key-value file " + file_.string() + " is damaged (line " +
                      std::to_string(err.line) + ": " + (root ? "not an object" : err.text) + ")";
    json_decref(root);
    fs::path aside = aside_name(file_);
    std::error_code ec;
    fs::rename(file_, aside, ec);
    if (ec) {
      frozen_ = true;
      report_error(why + "; it cannot be kept aside as " + aside.string() + " (" + ec.message() +
                   "), so it stays as it is and this run's keys are not written");
    } else {
      report_error(why + "; kept aside as " + aside.string() + ", starting empty");
    }
    return;
  }
  const char* key;
  json_t* value;
  json_object_foreach(root, key, value) {
    if (json_is_boolean(value)) {
      values_[key] = json_is_true(value);
    } else if (json_is_integer(value) && json_integer_value(value) >= INT32_MIN &&
               json_integer_value(value) <= INT32_MAX) {
      values_[key] = static_cast<int>(json_integer_value(value));
    } else if (json_is_string(value)) {
      values_[key] = std::string(json_string_value(value), json_string_length(value));
    } else {
      // An integer such as 3000000000, over INT32_MAX, ends up here along with nulls, reals,
      // arrays and objects; only the integer is reported.
      if (json_is_integer(value))
        report_error("key-value file " + file_.string() + ": \"" + key + "\" is " +
                     std::to_string(json_integer_value(value)) +
                     ", beyond the integers the game reads; it reads as the default and is "
                     "kept as it is");
      // json_object_set() takes its own reference, so the value outlives root.
      json_object_set(kept_, key, value);
    }
  }
  json_decref(root);
}

bool Store::get_bool(const std::string& key, bool fallback) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  // Types are not converted: a key holding the integer 1 reads as the fallback here.
  auto* v = std::get_if<bool>(&it->second);
  return v ? *v : fallback;
}

int Store::get_int(const std::string& key, int fallback) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  auto* v = std::get_if<int>(&it->second);
  return v ? *v : fallback;
}

std::string Store::get_string(const std::string& key, const std::string& fallback) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  auto* v = std::get_if<std::string>(&it->second);
  return v ? *v : fallback;
}

void Store::set(const std::string& key, Value value) {
  {
    std::lock_guard lock(mutex_);
    values_[key] = value;
    // The key has a modelled value from now on, so the one kept from the file goes.
    json_object_del(kept_, key.c_str());
    dirty_ = true;
  }
  std::visit(
      [&](auto& v) {
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, int>) {
          trace("key", {{"key", key}, {"value", int64_t{v}}});
        } else {
          trace("key", {{"key", key}, {"value", v}});
        }
      },
      value);
}

void Store::set_bool(const std::string& key, bool value) {
  set(key, value);
}
void Store::set_int(const std::string& key, int value) {
  set(key, value);
}
void Store::set_string(const std::string& key, const std::string& value) {
  set(key, value);
}

bool Store::flush() {
  json_t* root = nullptr;
  {
    std::lock_guard lock(mutex_);
    if (!dirty_ || frozen_) return false;
    // Cleared before the write, so that a set() during it marks the store dirty again and its key
    // goes out at the next flush.
    dirty_ = false;
    // Copies, so that the text is made outside the lock while other threads write.
    root = json_deep_copy(kept_);
    for (auto& [key, value] : values_) {
      json_t* j = std::visit(
          [](auto& v) -> json_t* {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>) return json_boolean(v);
            if constexpr (std::is_same_v<T, int>) return json_integer(v);
            if constexpr (std::is_same_v<T, std::string>) return json_stringn(v.data(), v.size());
          },
          value);
      // json_object_set_new() takes over the reference, so j is not released here.
      json_object_set_new(root, key.c_str(), j);
    }
  }
  char* text = json_dumps(root, JSON_INDENT(1) | JSON_SORT_KEYS);
  json_decref(root);
  // A text that cannot be made counts as a failed write, so the store becomes dirty again below.
  std::string why = text ? write_file(text) : "cannot make its text";
  std::free(text);
  bool was_failing = false;
  {
    std::lock_guard lock(mutex_);
    if (!why.empty()) dirty_ = true;  // tried again at the next flush
    // Takes the previous state, so only a change is reported: three failed flushes and then a good
    // one give one error and one note.
    was_failing = std::exchange(failing_, !why.empty());
  }
  if (!why.empty() && !was_failing)
    report_error("cannot write key-value file " + file_.string() + ": " + why);
  if (why.empty() && was_failing)
    report_note("key-value file " + file_.string() + " is written again");
  return why.empty();
}

std::string Store::write_file(const char* text) {
  std::error_code ec;
  // The error code is not looked at; the write that follows gives the result.
  fs::create_directories(file_.parent_path(), ec);
  return write_whole_file(file_, text);
}

}  // namespace eng
