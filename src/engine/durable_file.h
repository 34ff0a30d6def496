#pragma once
// Replacing a file so that a crash at any moment leaves either the old or
// the new contents: write "<file>.tmp", fsync it, rename it over the file,
// fsync the folder.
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

}  // namespace engine
