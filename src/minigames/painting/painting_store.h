#pragma once
// Saved paintings: PNG files "painting-NNNNNN.png" (NNNNNN counting up) in
// the "paintings" folder of the data folder. Each is written through a
// temporary file, fsync and rename, so a file of that name is always a whole
// picture; at most `keep` are kept, the lowest numbers (the oldest) removed
// first. Other files in the folder are left alone; a link, as the folder or
// as a file in it, is never followed.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/storage/assets.h"

namespace engine {
class Runtime;
}

namespace minigames {

class PaintingStore {
 public:
  PaintingStore(std::filesystem::path dataFolder, int keep);

  const std::filesystem::path& folder() const { return folder_; }
  // The saved paintings, oldest first.
  std::vector<std::filesystem::path> files() const;
  // Writes `picture` as the next painting and then removes the oldest beyond
  // `keep`; on failure the earlier files stay as they were and `error` says why.
  std::optional<std::filesystem::path> save(const engine::Texture& picture, std::string& error);
  // Why the last save, though written, may not survive a power cut (its
  // folder could not be synced); empty when it reached the disk.
  const std::string& unsynced() const { return unsynced_; }

 private:
  void removeStaleTemporaries() const;

  std::filesystem::path folder_;
  int keep_;
  std::string unsynced_;
};

// Saves `picture` in the store of the runtime's data folder; on failure logs
// one line "<who>: the painting was not saved (<why>); the earlier paintings
// are kept" (who: "<Class> on '<object path>'") and returns false. A save
// that was written but could not be made durable logs one line and succeeds.
bool savePainting(engine::Runtime& runtime, const engine::Texture& picture, int keep, const std::string& who);

// The number of a painting's file name (six to eighteen digits); nullopt for any other name.
std::optional<long long> paintingNumber(const std::string& fileName);
// The highest number a painting is given; past it a save is refused and says so.
inline constexpr long long kLastPaintingNumber = 999'999'999'999'999'999LL;

// True for a symbolic link (never followed by the store nor the gallery).
bool isLink(const std::filesystem::path& p);

}  // namespace minigames
