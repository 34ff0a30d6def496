#include "minigames/painting/painting_store.h"

#include <algorithm>
#include <cstdio>
#include <regex>

#include "engine/storage/durable_file.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "minigames/painting/png_file.h"

namespace minigames {

namespace fs = std::filesystem;

std::optional<long long> paintingNumber(const std::string& fileName) {
  static const std::regex re("painting-([0-9]{6,18})\\.png");
  std::smatch m;
  if (!std::regex_match(fileName, m, re)) return std::nullopt;
  return std::stoll(m[1]);
}

bool isLink(const fs::path& p) {
  std::error_code ec;
  return fs::is_symlink(fs::symlink_status(p, ec));
}

// A `keep` below 1 counts as 1, so pruning cannot reach the picture just written.
PaintingStore::PaintingStore(fs::path dataFolder, int keep)
    : folder_(std::move(dataFolder) / "paintings"), keep_(std::max(1, keep)) {}

std::vector<fs::path> PaintingStore::files() const {
  std::vector<std::pair<long, fs::path>> numbered;
  std::error_code ec;
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec))
    // A link is never a painting: what it points at is outside the store.
    if (auto n = paintingNumber(it->path().filename().string()); n && it->symlink_status(ec).type() == fs::file_type::regular)
      numbered.emplace_back(*n, it->path());
  std::sort(numbered.begin(), numbered.end());
  std::vector<fs::path> out;
  for (auto& [n, path] : numbered) out.push_back(path);
  return out;
}

// Temporaries of paintings whose writer was killed; their names never count as paintings.
void PaintingStore::removeStaleTemporaries() const {
  std::error_code ec;
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    // For a name such as "painting-000007.png.tmp-x" the part before the cut is the painting's own
    // name; it must parse as one, so temporaries of other files stay.
    std::size_t cut = name.rfind(".tmp-");
    if (cut != std::string::npos && paintingNumber(name.substr(0, cut)) &&
        engine::isTemporaryOf(name, name.substr(0, cut)))
      engine::removeStaleTemporaries(folder_ / name.substr(0, cut));
  }
}

std::optional<fs::path> PaintingStore::save(const engine::Texture& picture, std::string& error) {
  // Through a link, saves would land elsewhere and the pruning would delete there.
  if (isLink(folder_)) {
    error = "the folder '" + folder_.string() + "' is a link, which is never followed";
    return std::nullopt;
  }
  if (!engine::makeFolders(folder_, error)) return std::nullopt;
  removeStaleTemporaries();
  std::vector<fs::path> earlier = files();
  const long long last = earlier.empty() ? 0 : *paintingNumber(earlier.back().filename().string());
  if (last >= kLastPaintingNumber) {
    error = "the painting numbers have run out; move the paintings folder away to start again";
    return std::nullopt;
  }
  char name[48];
  std::snprintf(name, sizeof name, "painting-%06lld.png", last + 1);
  fs::path file = folder_ / name;
  engine::DurableWrite written = engine::replaceFileDurably(file, encodePng(picture));
  unsynced_ = written.syncFailure;
  if (!written.ok()) {
    error = written.failure;
    return std::nullopt;
  }
  // A power cut could still take the new painting: the oldest stay until a save reaches the disk.
  if (!unsynced_.empty()) return file;
  earlier.push_back(file);
  std::error_code ec;
  for (std::size_t i = 0; i + static_cast<std::size_t>(keep_) < earlier.size(); ++i) fs::remove(earlier[i], ec);
  return file;
}

bool savePainting(engine::Runtime& runtime, const engine::Texture& picture, int keep, const std::string& who) {
  std::string error = "no data folder is set";
  std::optional<fs::path> file;
  if (!runtime.config().dataFolder.empty()) {
    try {
      PaintingStore store(runtime.config().dataFolder, keep);
      file = store.save(picture, error);
      if (file && !store.unsynced().empty())
        engine::log(who + ": saved " + file->string() + " but could not make it durable (" + store.unsynced() +
                    "); the earlier paintings are all kept");
    } catch (const std::exception& e) {
      error = e.what();
    }
  }
  if (!file) engine::log(who + ": the painting was not saved (" + error + "); the earlier paintings are kept");
  return file.has_value();
}

}  // namespace minigames
