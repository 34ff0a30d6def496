#include "cli/default_paths.h"

#include <cstdlib>

namespace cli {

std::vector<std::filesystem::path> defaultAssetFolders() {
  const char* assets = std::getenv("PLAYNEST_ASSETS");
  const char* generated = std::getenv("PLAYNEST_GENERATED");
  return {assets && *assets ? assets : PLAYNEST_DEFAULT_ASSETS,
          generated && *generated ? generated : PLAYNEST_DEFAULT_GENERATED};
}

}  // namespace cli
