/*
 * Replaces a file by way of a temporary beside it, each step returning an empty string or a
 * description of what failed. A failure before or at the rename removes the temporary and is
 * reported in failure. Once the rename has succeeded the new contents are in place, so a folder
 * sync problem goes to syncFailure and ok() stays true.
 */
#include "engine/durable_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string errnoText() { return std::error_code(errno, std::generic_category()).message(); }

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // write may take only part of the bytes; the loop carries on with the rest.
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    // Interrupted by a signal before anything was written, so try again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Returns the failed step with its reason, or an empty string on success.
std::string writeTemporary(const fs::path& temporary, std::string_view bytes) {
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return "create " + temporary.string() + ": " + errnoText();
  std::string failure;
  // The reason is read from errno before close, which may overwrite it.
  if (!writeAll(fd, bytes)) failure = "write " + temporary.string() + ": " + errnoText();
  else if (::fsync(fd) != 0) failure = "fsync " + temporary.string() + ": " + errnoText();
  // A close error is reported only if no earlier step failed, keeping the first cause.
  if (::close(fd) != 0 && failure.empty()) failure = "close " + temporary.string() + ": " + errnoText();
  return failure;
}

// The rename is only durable once the folder entry itself reaches the disk.
std::string syncFolder(const fs::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return "open folder " + folder.string() + ": " + errnoText();
  std::string failure;
  if (::fsync(fd) != 0) failure = "fsync folder " + folder.string() + ": " + errnoText();
  ::close(fd);
  return failure;
}

}  // namespace

DurableWrite replaceFileDurably(const fs::path& file, std::string_view bytes) {
  fs::path temporary = file;
  temporary += ".tmp";
  DurableWrite result;
  result.failure = writeTemporary(temporary, bytes);
  // The temporary sits in the same folder, so the rename stays within one directory.
  if (result.ok() && ::rename(temporary.c_str(), file.c_str()) != 0)
    result.failure = "rename " + temporary.string() + " to " + file.string() + ": " + errnoText();
  if (!result.ok()) {
    ::unlink(temporary.c_str());
    return result;
  }
  // A bare file name has no parent path; its folder is the current one.
  result.syncFailure = syncFolder(file.has_parent_path() ? file.parent_path() : fs::path("."));
  return result;
}

}  // namespace engine
