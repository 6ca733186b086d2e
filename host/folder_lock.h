#pragma once
// One copy of the game writes a data folder at a time: the first holds an exclusive lock on
// the folder's "station.lock" (flock, let go by the system however the process ends), and a
// second copy that finds it held saves nothing there (it plays from a copy of the folder's keys).
#include <filesystem>
#include <optional>
#include <string>

namespace host {

class FolderLock {
 public:
  // Takes the lock of `folder`. A folder where the lock file cannot be made (read-only, not a
  // folder) is not held by anyone: nothing can be written there anyway, and the writes say so.
  explicit FolderLock(const std::filesystem::path& folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  // Another process holds the folder.
  bool taken() const { return taken_; }

 private:
  int fd_ = -1;
  bool taken_ = false;
};

// A new scratch folder holding a copy of `folder`'s key file, for a copy of the game that
// finds the folder held; nothing, and `error`, when it cannot be made.
std::optional<std::filesystem::path> copy_of_data_folder(const std::filesystem::path& folder,
                                                         std::string& error);

// Removes what writers killed in mid-write left in `folder` and the folders below it: files
// under a whole-file temporary name whose process has gone. Only for the holder of the
// folder's lock.
void remove_stale_temporaries(const std::filesystem::path& folder);

}  // namespace host
