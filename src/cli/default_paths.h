#pragma once
#include <filesystem>
#include <vector>

namespace cli {
// The bundled asset folders: the source assets and the generated ones,
// overridable with PLAYNEST_ASSETS and PLAYNEST_GENERATED; an installed
// program uses share/playnest beside its bin folder, else the build tree.
std::vector<std::filesystem::path> defaultAssetFolders();
}  // namespace cli
