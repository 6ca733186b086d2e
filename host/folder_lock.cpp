/*
 * Guards a data folder through an open descriptor on its lock file: the lock lasts until the
 * destructor closes it. A process that finds the folder taken can play from a scratch copy, while
 * the holder may sweep leftovers.
 */
#include "host/folder_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <system_error>

#include "engine/files.h"
#include "engine/whole_file.h"

namespace host {
namespace fs = std::filesystem;

FolderLock::FolderLock(const fs::path& folder) {
  fd_ = ::open((folder / "station.lock").c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd_ < 0) return;
  while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    // Only a lock held elsewhere counts as taken; other failures leave it false.
    taken_ = errno == EWOULDBLOCK;
    ::close(fd_);
    fd_ = -1;
    return;
  }
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

std::optional<fs::path> copy_of_data_folder(const fs::path& folder, std::string& error) {
  auto copy = eng::make_temp_folder("station-", &error);
  if (!copy) {
    error = "no folder to play in while " + folder.string() + " is held (" + error + ")";
    return std::nullopt;
  }
  std::error_code ec;
  // A failed copy is ignored: the scratch folder is still returned, without keys.
  fs::copy_file(folder / "station-keys.json", *copy / "station-keys.json", ec);
  return copy;
}

namespace {

// Whether the process that names a temporary file (NAME.tmp-PID) is gone: a copy that found the
// folder held may still be writing a screenshot under it.
bool writer_gone(const std::string& name) {
  long pid = std::strtol(name.c_str() + name.rfind(".tmp-") + 5, nullptr, 10);
  // Signal 0 only probes. A process that may not be signalled fails with EPERM and still counts as
  // alive; only ESRCH means gone.
  return pid <= 0 || pid > INT_MAX || (::kill(pid_t(pid), 0) != 0 && errno == ESRCH);
}

}  // namespace

void remove_stale_temporaries(const fs::path& folder) {
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    // Kept apart from `ec`, which ends the walk: one file that cannot be checked or removed does
    // not stop the rest.
    std::error_code ignored;
    std::string name = it->path().filename().string();
    if (it->is_regular_file(ignored) && eng::is_temporary_name(name) && writer_gone(name))
      fs::remove(it->path(), ignored);
  }
}

}  // namespace host
