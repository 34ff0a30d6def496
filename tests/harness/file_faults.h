#pragma once
// Fault injection for durable writes: while a FileFaults lives, the calls it
// was told to fail return -1 with the chosen errno instead of reaching the
// disk, as a full disk, a failing disk or a read-only folder would answer.
#include <functional>
#include <map>

#include "engine/storage/durable_file.h"

namespace harness {

enum class FileCall { Open, Write, Fsync, Close, Rename, Mkdir };

class FileFaults final : public engine::FileOps {
 public:
  FileFaults();
  ~FileFaults() override;
  FileFaults(const FileFaults&) = delete;
  FileFaults& operator=(const FileFaults&) = delete;

  // Every later `call` fails with `error`; Open fails only when it would
  // create a file (reading and syncing a folder still work).
  void fail(FileCall call, int error);
  // Only the nth later `call` (1: the next one) fails with `error`.
  void failNth(FileCall call, int nth, int error);
  void clear() {
    failing_.clear();
    nth_.clear();
  }
  int failures() const { return failures_; }
  // How many times `call` was made while this lives (Open: only creating ones).
  int calls(FileCall call) const;
  // Runs before each real open that creates a file, with its path.
  void beforeCreate(std::function<void(const char* path)> hook) { beforeCreate_ = std::move(hook); }

  int open(const char* path, int flags, mode_t mode) override;
  ssize_t write(int fd, const void* data, std::size_t size) override;
  int fsync(int fd) override;
  int close(int fd) override;
  int rename(const char* from, const char* to) override;
  int mkdir(const char* path, mode_t mode) override;

 private:
  bool failed(FileCall call);

  struct Nth {
    int at;  // the count of calls that fails
    int error;
  };
  std::map<FileCall, int> failing_;
  std::map<FileCall, Nth> nth_;
  std::map<FileCall, int> calls_;
  std::function<void(const char*)> beforeCreate_;
  engine::FileOps* previous_;
  int failures_ = 0;
};

}  // namespace harness
