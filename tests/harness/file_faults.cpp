/*
 * Stands in for the engine's file operations as long as the object lives, and puts the earlier
 * ones back when it ends. Each override first asks failed(), which counts the call and picks its
 * error, then either returns -1 or goes on to the real FileOps.
 */
#include "harness/file_faults.h"

#include <fcntl.h>

#include <cerrno>

namespace harness {

FileFaults::FileFaults() : previous_(engine::installFileOps(this)) {}

FileFaults::~FileFaults() { engine::installFileOps(previous_); }

void FileFaults::fail(FileCall call, int error) { failing_[call] = error; }

// Stored as an absolute count: after 3 writes, `nth` 2 means the fifth.
void FileFaults::failNth(FileCall call, int nth, int error) { nth_[call] = {calls(call) + nth, error}; }

int FileFaults::calls(FileCall call) const {
  auto it = calls_.find(call);
  return it == calls_.end() ? 0 : it->second;
}

// Counts before comparing, so `nth` 1 matches the very next call. An error set for that one call
// wins over the lasting one, and an error of 0 lets the call through.
bool FileFaults::failed(FileCall call) {
  const int count = ++calls_[call];
  int error = 0;
  if (auto it = failing_.find(call); it != failing_.end()) error = it->second;
  if (auto it = nth_.find(call); it != nth_.end() && it->second.at == count) error = it->second.error;
  if (error == 0) return false;
  ++failures_;
  errno = error;
  return true;
}

int FileFaults::open(const char* path, int flags, mode_t mode) {
  // Opens without O_CREAT are neither counted nor failed.
  if (flags & O_CREAT) {
    if (failed(FileCall::Open)) return -1;
    if (beforeCreate_) beforeCreate_(path);
  }
  return FileOps::open(path, flags, mode);
}

ssize_t FileFaults::write(int fd, const void* data, std::size_t size) {
  return failed(FileCall::Write) ? -1 : FileOps::write(fd, data, size);
}

int FileFaults::fsync(int fd) { return failed(FileCall::Fsync) ? -1 : FileOps::fsync(fd); }

// A failed close still releases the descriptor, as close(2) does.
int FileFaults::close(int fd) {
  if (!failed(FileCall::Close)) return FileOps::close(fd);
  // The real close below may change errno, so the injected error is saved and put back.
  int error = errno;
  FileOps::close(fd);
  errno = error;
  return -1;
}

int FileFaults::rename(const char* from, const char* to) {
  return failed(FileCall::Rename) ? -1 : FileOps::rename(from, to);
}

int FileFaults::mkdir(const char* path, mode_t mode) {
  return failed(FileCall::Mkdir) ? -1 : FileOps::mkdir(path, mode);
}

}  // namespace harness
