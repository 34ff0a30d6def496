/*
 * Replaces a file's contents through a temporary that is written, synced and closed before it is
 * renamed over the target, then syncs the folder. Each step reports failure as text naming the
 * step and the errno message, and a failure up to the rename ends with the temporary unlinked. The
 * write path and folder creation reach the system through fileOps(), which consults one
 * process-wide pointer at each call. Opening a regular file calls the system directly, so
 * installed operations do not see it.
 */
#include "engine/storage/durable_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <system_error>

namespace engine {

int FileOps::open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
ssize_t FileOps::write(int fd, const void* data, std::size_t size) { return ::write(fd, data, size); }
int FileOps::fsync(int fd) { return ::fsync(fd); }
int FileOps::close(int fd) { return ::close(fd); }
int FileOps::rename(const char* from, const char* to) { return ::rename(from, to); }
int FileOps::mkdir(const char* path, mode_t mode) { return ::mkdir(path, mode); }
int FileOps::unlink(const char* path) { return ::unlink(path); }

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kTemporaryInfix = ".tmp-";
// Shared by temporaryName and isTemporaryOf; it must match the width in the snprintf format, or
// stale temporaries would no longer be recognised.
constexpr std::size_t kRandomDigits = 12;
// A clash of 48 random bits is only ever a planted name; a few retries
// outlast any attacker who cannot guess the next draw.
constexpr int kNameAttempts = 8;

FileOps& systemOps() {
  static FileOps ops;
  return ops;
}

FileOps* installed = nullptr;

// Reads errno when called, so it must run before another system call replaces the value.
std::string errnoText() { return std::error_code(errno, std::generic_category()).message(); }

// Two draws are combined and the low 48 bits printed zero-padded: bits of 0xabc turn "save.dat"
// into "save.dat.tmp-000000000abc". Appending to the whole path keeps the temporary in the
// target's folder, so the rename stays within one directory.
fs::path temporaryName(const fs::path& file) {
  static std::random_device device;
  std::uint64_t bits = (static_cast<std::uint64_t>(device()) << 32) ^ device();
  char digits[kRandomDigits + 1];
  std::snprintf(digits, sizeof digits, "%012llx",
                static_cast<unsigned long long>(bits & 0xFFFFFFFFFFFFull));
  fs::path temporary = file;
  temporary += std::string(kTemporaryInfix) + digits;
  return temporary;
}

// A write may take only part of the data: if 4 of 10 bytes go out, the loop continues with the
// other 6. Empty input succeeds without a write.
bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = fileOps().write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A zero return sets no errno, so one is supplied for the caller's message.
      if (n == 0) errno = EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Creates a temporary no one else named first; -1 with `failure` set when none could be made.
int createTemporary(const fs::path& file, fs::path& temporary, std::string& failure) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    temporary = temporaryName(file);
    int fd = fileOps().open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0) return fd;
    // Only a name clash is worth another draw; other errors would repeat.
    if (errno != EEXIST) break;
  }
  failure = "create " + temporary.string() + ": " + errnoText();
  // An empty path tells replaceFileDurably that there is nothing of its own to unlink.
  temporary.clear();
  return -1;
}

// Returns the failed step with its reason, or an empty string on success.
std::string writeTemporary(const fs::path& file, fs::path& temporary, std::string_view bytes) {
  std::string failure;
  int fd = createTemporary(file, temporary, failure);
  if (fd < 0) return failure;
  if (!writeAll(fd, bytes)) failure = "write " + temporary.string() + ": " + errnoText();
  else if (fileOps().fsync(fd) != 0) failure = "fsync " + temporary.string() + ": " + errnoText();
  // The descriptor is closed on every path, but a close error never hides an earlier one.
  if (fileOps().close(fd) != 0 && failure.empty()) failure = "close " + temporary.string() + ": " + errnoText();
  return failure;
}

// The rename is only durable once the folder entry itself reaches the disk.
std::string syncFolder(const fs::path& folder) {
  int fd = fileOps().open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) return "open folder " + folder.string() + ": " + errnoText();
  std::string failure;
  if (fileOps().fsync(fd) != 0) failure = "fsync folder " + folder.string() + ": " + errnoText();
  fileOps().close(fd);
  return failure;
}

}  // namespace

FileOps& fileOps() { return installed ? *installed : systemOps(); }

FileOps* installFileOps(FileOps* ops) {
  FileOps* previous = installed;
  installed = ops;
  return previous;
}

bool isTemporaryOf(std::string_view name, std::string_view fileName) {
  // The exact length, 22 for a five-character file name, keeps the substr offsets below in range.
  if (name.size() != fileName.size() + kTemporaryInfix.size() + kRandomDigits) return false;
  if (name.substr(0, fileName.size()) != fileName) return false;
  if (name.substr(fileName.size(), kTemporaryInfix.size()) != kTemporaryInfix) return false;
  for (char c : name.substr(fileName.size() + kTemporaryInfix.size()))
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

DurableWrite replaceFileDurably(const fs::path& file, std::string_view bytes) {
  fs::path temporary;
  DurableWrite result;
  result.failure = writeTemporary(file, temporary, bytes);
  if (result.ok() && fileOps().rename(temporary.c_str(), file.c_str()) != 0)
    result.failure = "rename " + temporary.string() + " to " + file.string() + ": " + errnoText();
  if (!result.ok()) {
    if (!temporary.empty()) fileOps().unlink(temporary.c_str());
    return result;
  }
  // The new contents are already in place here, so a sync failure is reported separately and ok()
  // stays true.
  result.syncFailure = syncFolder(file.has_parent_path() ? file.parent_path() : fs::path("."));
  return result;
}

bool makeFolders(const fs::path& folder, std::string& failure) {
  fs::path partial;
  for (const fs::path& part : folder) {
    partial /= part;
    std::error_code ec;
    // Skips the root and the empty last part that a trailing slash yields.
    if (part.empty() || partial == partial.root_path() || fs::is_directory(partial, ec)) continue;
    if (fileOps().mkdir(partial.c_str(), 0755) == 0) continue;
    // Saved because is_directory may change errno.
    int error = errno;
    // Another process may have created the folder since the check above; a non-folder under that
    // name still fails.
    if (error == EEXIST && fs::is_directory(partial, ec)) continue;
    failure = "create folder " + partial.string() + ": " + std::error_code(error, std::generic_category()).message();
    return false;
  }
  return true;
}

// Age is not checked, so call this only while no writer of `file` is active. A folder that cannot
// be listed ends the loop silently.
void removeStaleTemporaries(const fs::path& file) {
  const std::string name = file.filename().string();
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string entry = it->path().filename().string();
    // "<file>.tmp" is the fixed name earlier versions wrote through.
    if (!isTemporaryOf(entry, name) && entry != name + ".tmp") continue;
    std::error_code typeError;
    fs::file_status status = it->symlink_status(typeError);
    if (fs::is_regular_file(status) || fs::is_symlink(status)) fileOps().unlink(it->path().c_str());
  }
}

int openRegularFile(const std::filesystem::path& path, int flags, std::string& error) {
  int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = std::string("cannot open: ") + std::strerror(errno);
    return -1;
  }
  struct stat st {};
  // Checking the open descriptor rather than the path means the object tested is the one returned.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    error = "is not a regular file";
    return -1;
  }
  // Reads and writes of a regular file block as usual.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

}  // namespace engine
