// Preferences (B9): a durable save against writing, syncing and renaming the
// same bytes by hand, and a get against a hash-map lookup.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unordered_map>

#include "alloc_count.h"
#include "engine/storage/preferences.h"

namespace {

namespace fs = std::filesystem;

// Prepares a scratch folder and a store of twenty integers, then times one operation per loop
// pass, with set-up kept ahead of the allocation scope. The folder's name varies only by process
// id, so the cases reuse one path and rely on each destructor emptying it before the next case
// starts. Declaring the folder before the store matters too: locals die in reverse order, so the
// store is gone before its directory is removed.
struct Folder {
  fs::path path = fs::temp_directory_path() / ("playnest-bench-prefs-" + std::to_string(::getpid()));
  Folder() { fs::create_directories(path); }
  ~Folder() { fs::remove_all(path); }
};

// A store of the size a child's profile reaches: twenty keys.
void fill(engine::Preferences& prefs) {
  for (int i = 0; i < 20; ++i) prefs.setInt("game.level." + std::to_string(i), i);
}

void B9Ours(benchmark::State& state) {
  Folder folder;
  engine::Preferences prefs(folder.path / "preferences.json");
  fill(prefs);
  int v = 0;
  bench::AllocScope allocs;
  // The increment makes each pass store a value different from the last: the key holds 3 after the
  // fill, then 1, 2, 3 and so on, so no pass repeats what is already there.
  for (auto _ : state) prefs.setInt("game.level.3", ++v);
  allocs.report(state);
}

void B9Floor(benchmark::State& state) {
  Folder folder;
  fs::path store = folder.path / "preferences.json";
  {
    // The inner block ends the store's life before its file is read back, so the floor writes
    // bytes the store itself produced.
    engine::Preferences prefs(store);
    fill(prefs);
  }
  std::stringstream text;
  text << std::ifstream(store).rdbuf();
  const std::string bytes = text.str();
  // The temporary file sits beside its target, which keeps the rename within one file system,
  // where it replaces the old file in one step.
  const std::string tmp = store.string() + ".tmp";
  const std::string target = store.string();
  bench::AllocScope allocs;
  for (auto _ : state) {
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) state.SkipWithError("write");
    ::fsync(fd);
    ::close(fd);
    ::rename(tmp.c_str(), target.c_str());
    // Syncing the file covers its contents; the directory is synced as well so that the new name
    // survives a power loss.
    int dir = ::open(folder.path.c_str(), O_RDONLY | O_DIRECTORY);
    ::fsync(dir);
    ::close(dir);
  }
  allocs.report(state);
}

void B9getOurs(benchmark::State& state) {
  Folder folder;
  engine::Preferences prefs(folder.path / "preferences.json");
  fill(prefs);
  const std::string key = "game.level.7";
  bench::AllocScope allocs;
  for (auto _ : state) benchmark::DoNotOptimize(prefs.getInt(key));
  allocs.report(state);
}

void B9getFloor(benchmark::State& state) {
  std::unordered_map<std::string, int> values;
  for (int i = 0; i < 20; ++i) values["game.level." + std::to_string(i)] = i;
  const std::string key = "game.level.7";
  bench::AllocScope allocs;
  for (auto _ : state) {
    // The key is read afresh each time, as a call through the store reads it.
    benchmark::ClobberMemory();
    // Uses find rather than indexing, so a missing key would give 0 without inserting an entry.
    auto it = values.find(key);
    benchmark::DoNotOptimize(it == values.end() ? 0 : it->second);
  }
  allocs.report(state);
}

const bool registered = [] {
  benchmark::RegisterBenchmark("B9/ours", B9Ours)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("B9/floor", B9Floor)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("B9get/ours", B9getOurs);
  benchmark::RegisterBenchmark("B9get/floor", B9getFloor);
  return true;
}();

}  // namespace
