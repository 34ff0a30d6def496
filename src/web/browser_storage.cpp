#include "web/browser_storage.h"

#include <emscripten.h>

#include "engine/core/log.h"

namespace web {
namespace {

EM_JS(void, storageMount, (const char* folder), {
  const path = UTF8ToString(folder);
  const s = Module.playnestStorage = {loaded: false, syncing: false, again: false};
  try { FS.mkdir(path); } catch (e) {}
  FS.mount(IDBFS, {}, path);
  FS.syncfs(true, (error) => {
    if (error) console.log("Stored data cannot be read: " + error);
    s.loaded = true;
  });
  if (navigator.storage && navigator.storage.persist)
    navigator.storage.persist().then((kept) => console.log("Persistent storage " + (kept ? "granted" : "not granted")));
});

EM_JS(int, storageLoaded, (), { return Module.playnestStorage && Module.playnestStorage.loaded ? 1 : 0; });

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

BrowserStorage::BrowserStorage(std::string folder) : folder_(std::move(folder)) {
  storageMount(folder_.c_str());
  engine::installFileOps(this);
}

BrowserStorage::~BrowserStorage() { engine::installFileOps(nullptr); }

bool BrowserStorage::loaded() const { return storageLoaded() != 0; }

void BrowserStorage::flushIfWritten() {
  if (!written_) return;
  written_ = false;
  storageFlush();
}

void BrowserStorage::flush() {
  written_ = false;
  storageFlush();
}

int BrowserStorage::fsync(int fd) {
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
