#pragma once
// What tests of the shipped program's headless parts share: the registry with
// every component, the bundled asset folders (source and generated), and a
// harness on them with the recording services.
#include <filesystem>
#include <vector>

#include "harness/harness.h"

namespace clitest {

// Registers the runtime's and every game folder's components once.
void prepareRegistry();

std::vector<std::filesystem::path> bundledAssets();

// A harness on the bundled assets with a recording set of services.
harness::HarnessConfig bundledConfig(int width = 1280, int height = 720);
void installRecordingServices(const std::filesystem::path& dataFolder);

}  // namespace clitest
