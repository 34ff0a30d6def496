#pragma once
// The data folder in the browser's IndexedDB (emscripten's IDBFS). The page
// reads it in before the program starts (page/storage.js); every durable write (preferences, the
// room, settings, paintings) ends in an fsync, which marks the folder written,
// and the loop writes it back at the end of that frame. One write-back runs
// at a time; a write during one is taken by the next.
#include "engine/storage/durable_file.h"

namespace web {

class BrowserStorage final : public engine::FileOps {
 public:
  // Takes the durable writes' system calls from now on.
  BrowserStorage();
  ~BrowserStorage() override;
  BrowserStorage(const BrowserStorage&) = delete;
  BrowserStorage& operator=(const BrowserStorage&) = delete;

  // Starts a write-back when something was written since the last one.
  void flushIfWritten();
  // Starts a write-back now (the tab is hidden or closing).
  void flush();

  int fsync(int fd) override;
  int rename(const char* from, const char* to) override;
  int unlink(const char* path) override;

 private:
  bool written_ = false;
};

}  // namespace web
