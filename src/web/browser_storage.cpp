/*
 * Installs itself as the engine's file operations and notes when a file is synced, renamed or
 * removed, so that a later flush copies the in-memory file system to the browser's persistent
 * storage. flushIfWritten asks for this only after such a call; flush asks regardless.
 */
#include "web/browser_storage.h"

#include <emscripten.h>


namespace web {
namespace {

// A write-back asked for during one runs once that one ends.
EM_JS(void, storageFlush, (), {
  const s = Module.playnestStorage;
  if (!s || !s.loaded) return;
  if (s.syncing) { s.again = true; return; }
  s.syncing = true;
  const run = () => FS.syncfs(false, (error) => {
    if (error) console.log("Stored data cannot be written: " + error);
    if (s.again) { s.again = false; run(); return; }
    s.syncing = false;
    Module.playnestFlushes = (Module.playnestFlushes || 0) + 1;
  });
  run();
});

}  // namespace

BrowserStorage::BrowserStorage() { engine::installFileOps(this); }

BrowserStorage::~BrowserStorage() { engine::installFileOps(nullptr); }

void BrowserStorage::flushIfWritten() {
  if (!written_) return;
  // Cleared before the asynchronous write-back starts, so a change made while it runs sets the
  // flag again for the next call.
  written_ = false;
  storageFlush();
}

void BrowserStorage::flush() {
  written_ = false;
  storageFlush();
}

int BrowserStorage::fsync(int fd) {
  // Set before the result is known, so a failed call also leads to a write-back.
  written_ = true;
  return FileOps::fsync(fd);
}

int BrowserStorage::rename(const char* from, const char* to) {
  written_ = true;
  return FileOps::rename(from, to);
}

int BrowserStorage::unlink(const char* path) {
  written_ = true;
  return FileOps::unlink(path);
}

}  // namespace web
