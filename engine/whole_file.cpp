#include "engine/whole_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <system_error>

namespace eng {
namespace fs = std::filesystem;
namespace {

// Two writers of the same file in this process (threads writing shots of one name) take
// turns, as they share its temporary name; another process has a name of its own.
class Turns {
 public:
  explicit Turns(const fs::path& file) : file_(file.native()) {
    std::unique_lock lock(mutex());
    ended().wait(lock, [this] { return !busy().contains(file_); });
    busy().insert(file_);
  }
  ~Turns() {
    {
      std::lock_guard lock(mutex());
      busy().erase(file_);
    }
    ended().notify_all();
  }
  Turns(const Turns&) = delete;
  Turns& operator=(const Turns&) = delete;

 private:
  static std::mutex& mutex() {
    static std::mutex m;
    return m;
  }
  static std::condition_variable& ended() {
    static std::condition_variable c;
    return c;
  }
  static std::set<std::string>& busy() {
    static std::set<std::string> files;
    return files;
  }
  std::string file_;
};

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    bytes.remove_prefix(size_t(n));
  }
  return true;
}

// What cannot be synced (a pipe, a file system without the call) is as written as it gets.
bool sync(int fd) {
  return ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
}

void sync_folder(const fs::path& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  sync(fd);
  ::close(fd);
}

}  // namespace

fs::path temporary_name(const fs::path& file) {
  fs::path tmp = file;
  tmp += ".tmp-" + std::to_string(::getpid());
  return tmp;
}

bool is_temporary_name(const std::string& name) {
  auto at = name.rfind(".tmp-");
  if (at == std::string::npos || at == 0 || at + 5 == name.size()) return false;
  return name.find_first_not_of("0123456789", at + 5) == std::string::npos;
}

std::string write_whole_file(const fs::path& file, std::string_view bytes) {
  Turns turn(file);
  fs::path tmp = temporary_name(file);
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return std::strerror(errno);
  bool ok = write_all(fd, bytes) && sync(fd);
  int error = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  std::error_code ec;
  if (ok) {
    fs::rename(tmp, file, ec);
    if (!ec) {
      sync_folder(file.parent_path());
      return {};
    }
  }
  std::string why = ok ? ec.message() : std::strerror(error);
  fs::remove(tmp, ec);
  return why;
}

}  // namespace eng
