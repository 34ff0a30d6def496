#pragma once
// What the shell's tests share: the bundled assets, the registry with every
// component, pictures read back from PNG files, and colour comparisons.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/math.h"
#include "harness/harness.h"

namespace shelltest {

// Registers the runtime's and every game folder's components once.
void prepareRegistry();

std::vector<std::filesystem::path> bundledAssets();

// A harness on the bundled assets with a recording set of services.
harness::HarnessConfig bundledConfig(int width = 1280, int height = 720);
void installRecordingServices(const std::filesystem::path& dataFolder);

// RGBA pixels read from a PNG; (x, y) in screen pixels, origin bottom left.
struct Picture {
  int width = 0, height = 0;
  std::vector<engine::Color32> rows;  // top row first, as in the file
  engine::Color32 at(int x, int yFromBottom) const;
  int distinctColours() const;
};
Picture readPng(const std::filesystem::path& file);

// Largest channel difference, alpha ignored.
int colourDistance(engine::Color32 a, engine::Color32 b);
std::string describe(engine::Color32 c);

// Runs `playnest screenshot` in this process and reads the picture back.
Picture screenshot(const std::string& scene, double seconds, int width = 1280, int height = 720);

}  // namespace shelltest
