#pragma once
// Replacing a file so that a crash at any moment leaves either the old or
// the new contents: write a fresh temporary beside the file, fsync it, rename
// it over the file, fsync the folder.
//
// The temporary is "<file>.tmp-<12 random hex digits>", created with
// O_CREAT | O_EXCL | O_NOFOLLOW in the file's own folder: a link or file
// planted under that name is never followed nor truncated, the write takes
// another name instead. Every system call goes through fileOps(), so tests
// can make any step fail as a full or broken disk would.
#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

struct DurableWrite {
  // Empty when the file was replaced; else the failed step and its reason,
  // the old file untouched and the temporary removed.
  std::string failure;
  // Empty when the folder entry reached the disk too (only set on success).
  std::string syncFailure;
  bool ok() const { return failure.empty(); }
};

DurableWrite replaceFileDurably(const std::filesystem::path& file, std::string_view bytes);

// Creates `folder` and its missing parents through fileOps(); on failure
// returns false with the step and its reason in `failure`.
bool makeFolders(const std::filesystem::path& folder, std::string& failure);

// Removes temporaries of `file` left by a writer that was killed mid-write.
// Only regular files and links of the temporary's name pattern go; the link
// itself is removed, never what it points at.
void removeStaleTemporaries(const std::filesystem::path& file);

// True for a name replaceFileDurably gives the temporaries of `fileName`.
bool isTemporaryOf(std::string_view name, std::string_view fileName);

// Opens a file of the data folder (open(2) `flags`, O_CREAT with mode 0644)
// without waiting on it: a named pipe planted under its name would hold the
// open until someone writes to it. Anything but a regular file (a pipe, a
// device, a folder) is refused; -1 with `error` saying why.
int openRegularFile(const std::filesystem::path& path, int flags, std::string& error);

// The system calls of durable writes. The defaults are the system's own;
// a test derives from this to fail chosen calls with a chosen errno.
class FileOps {
 public:
  virtual ~FileOps() = default;
  virtual int open(const char* path, int flags, mode_t mode);
  virtual ssize_t write(int fd, const void* data, std::size_t size);
  virtual int fsync(int fd);
  virtual int close(int fd);
  virtual int rename(const char* from, const char* to);
  virtual int mkdir(const char* path, mode_t mode);
  virtual int unlink(const char* path);
};

// The installed operations (the system's own unless a test installed others).
FileOps& fileOps();
// Installs `ops` (nullptr: the system's own) and returns the previous one;
// the caller keeps `ops` alive while it is installed.
FileOps* installFileOps(FileOps* ops);

}  // namespace engine
