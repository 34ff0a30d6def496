#include "cli_fixture.h"

#include "cli/all_components.h"
#include "platform/services.h"

namespace clitest {

namespace fs = std::filesystem;

void prepareRegistry() {
  static bool done = [] {
    // The harness registers the runtime's classes on its first use; do that
    // before the rest, while no component exists.
    { harness::Harness warmUp; }
    cli::registerAllComponents();
    return true;
  }();
  (void)done;
}

std::vector<fs::path> bundledAssets() { return {PLAYNEST_ASSETS, PLAYNEST_GENERATED}; }

harness::HarnessConfig bundledConfig(int width, int height) {
  prepareRegistry();
  harness::HarnessConfig c;
  c.assetFolders = bundledAssets();
  c.screenWidth = width;
  c.screenHeight = height;
  return c;
}

void installRecordingServices(const fs::path& dataFolder) {
  platform::installTestServices(platform::testSettings(dataFolder));
}

}  // namespace clitest
