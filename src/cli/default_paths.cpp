/*
 * Picks the two asset folders, each on its own: a non-empty environment variable wins, then the
 * installed share folder, then the path built into the program.
 */
#include "cli/default_paths.h"

#include <cstdlib>
#include <optional>

namespace cli {

namespace {

// An installed program finds its assets in ../share/playnest beside its own folder.
std::optional<std::filesystem::path> installedShare() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return std::nullopt;
  std::filesystem::path share = exe.parent_path().parent_path() / "share" / "playnest";
  // Both folders must exist, or the install is passed over as a whole. For /opt/bin/playnest they
  // are looked for in /opt/share/playnest.
  if (std::filesystem::is_directory(share / "assets", ec) && std::filesystem::is_directory(share / "generated", ec))
    return share;
  return std::nullopt;
}

}  // namespace

std::vector<std::filesystem::path> defaultAssetFolders() {
  const char* assets = std::getenv("PLAYNEST_ASSETS");
  const char* generated = std::getenv("PLAYNEST_GENERATED");
  const std::optional<std::filesystem::path> share = installedShare();
  const std::filesystem::path builtAssets = share ? *share / "assets" : std::filesystem::path(PLAYNEST_DEFAULT_ASSETS);
  const std::filesystem::path builtGenerated =
      share ? *share / "generated" : std::filesystem::path(PLAYNEST_DEFAULT_GENERATED);
  // The source assets come first, the generated ones second. A variable set to nothing counts as
  // unset.
  return {assets && *assets ? std::filesystem::path(assets) : builtAssets,
          generated && *generated ? std::filesystem::path(generated) : builtGenerated};
}

}  // namespace cli
