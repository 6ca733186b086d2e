// Preloaded into a real station by the whole-file tests: records the file system calls made on
// paths under $STATION_CALLS_UNDER, one line each, into $STATION_CALLS_LOG, then makes them.
// A line is the call and its path (for a descriptor, the path it was opened with):
//   open PATH FLAGS   write PATH   fsync PATH   close PATH   rename FROM TO   unlink PATH
// FLAGS are the letters of O_NOFOLLOW (N), O_CREAT (C) and O_DIRECTORY (D) that were given.
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdarg.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <string>

namespace {

constexpr int kMaxFd = 4096;
pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
std::string* paths[kMaxFd];  // the recorded path of each open descriptor

template <typename F>
F real(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

bool watched(const char* path) {
  const char* under = getenv("STATION_CALLS_UNDER");
  return path && under && *under && strncmp(path, under, strlen(under)) == 0;
}

// One line in one system call, so that threads' lines never mix.
void record(const std::string& line) {
  const char* log = getenv("STATION_CALLS_LOG");
  if (!log) return;
  int fd = int(syscall(SYS_openat, AT_FDCWD, log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644));
  if (fd < 0) return;
  std::string text = line + "\n";
  syscall(SYS_write, fd, text.data(), text.size());
  syscall(SYS_close, fd);
}

void opened(int fd, const char* path, int flags) {
  if (fd < 0 || fd >= kMaxFd || !watched(path)) return;
  std::string letters;
  if (flags & O_NOFOLLOW) letters += 'N';
  if (flags & O_CREAT) letters += 'C';
  if (flags & O_DIRECTORY) letters += 'D';
  record("open " + std::string(path) + " " + letters);
  pthread_mutex_lock(&mutex);
  delete paths[fd];
  paths[fd] = new std::string(path);
  pthread_mutex_unlock(&mutex);
}

// Records `call` of a watched descriptor; `closing` forgets it.
void on_fd(const char* call, int fd, bool closing = false) {
  if (fd < 0 || fd >= kMaxFd) return;
  pthread_mutex_lock(&mutex);
  std::string* path = paths[fd];
  if (closing) paths[fd] = nullptr;
  pthread_mutex_unlock(&mutex);
  if (!path) return;
  record(std::string(call) + " " + *path);
  if (closing) delete path;
}

int open_with(const char* name, int dirfd, const char* path, int flags, va_list args) {
  mode_t mode = (flags & (O_CREAT | O_TMPFILE)) ? mode_t(va_arg(args, int)) : 0;
  int fd = dirfd == AT_FDCWD && strcmp(name, "openat") != 0
               ? real<int (*)(const char*, int, ...)>(name)(path, flags, mode)
               : real<int (*)(int, const char*, int, ...)>(name)(dirfd, path, flags, mode);
  opened(fd, path, flags);
  return fd;
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  int fd = open_with("open", AT_FDCWD, path, flags, args);
  va_end(args);
  return fd;
}

int open64(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  int fd = open_with("open64", AT_FDCWD, path, flags, args);
  va_end(args);
  return fd;
}

int openat(int dirfd, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  int fd = open_with("openat", dirfd, path, flags, args);
  va_end(args);
  return fd;
}

ssize_t write(int fd, const void* bytes, size_t size) {
  on_fd("write", fd);
  return real<ssize_t (*)(int, const void*, size_t)>("write")(fd, bytes, size);
}

int fsync(int fd) {
  on_fd("fsync", fd);
  return real<int (*)(int)>("fsync")(fd);
}

int fdatasync(int fd) {
  on_fd("fdatasync", fd);
  return real<int (*)(int)>("fdatasync")(fd);
}

int close(int fd) {
  on_fd("close", fd, true);
  return real<int (*)(int)>("close")(fd);
}

int rename(const char* from, const char* to) {
  if (watched(from) || watched(to)) record("rename " + std::string(from) + " " + to);
  return real<int (*)(const char*, const char*)>("rename")(from, to);
}

int unlink(const char* path) {
  if (watched(path)) record("unlink " + std::string(path));
  return real<int (*)(const char*)>("unlink")(path);
}

int remove(const char* path) {
  if (watched(path)) record("unlink " + std::string(path));
  return real<int (*)(const char*)>("remove")(path);
}

}  // extern "C"
