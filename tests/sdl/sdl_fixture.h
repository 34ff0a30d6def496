#pragma once
// What the tests of the SDL drawing, our screens and the desktop share: the bundled assets and the registry with every
// component (cli_fixture.h), pictures read back from PNG files, colour
// comparisons, and a software screen with the program's renderer.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "engine/core/math.h"
#include "harness/harness.h"
#include "screens/overlays.h"
#include "sdl/sdl_renderer.h"

namespace sdltest {

using clitest::bundledAssets;
using clitest::bundledConfig;
using clitest::installRecordingServices;
using clitest::prepareRegistry;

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

// SDL's software renderer on a picture in memory, with the program's renderer
// on it drawing the screen's own overlays.
class SoftwareScreen {
 public:
  SoftwareScreen(int width = 1280, int height = 720);
  ~SoftwareScreen();
  SoftwareScreen(const SoftwareScreen&) = delete;
  SoftwareScreen& operator=(const SoftwareScreen&) = delete;

  sdl::SdlRenderer& drawing() { return *drawing_; }
  screens::Overlays& overlays() { return overlays_; }
  SDL_Renderer* sdl() const { return sdl_; }
  void draw(engine::Runtime& runtime);
  // (x, y) in screen pixels, origin bottom left.
  engine::Color32 pixel(int x, int yFromBottom) const;
  // Writes the picture as PNG; false when it cannot.
  bool save(const std::filesystem::path& file) const;

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  std::unique_ptr<sdl::SdlRenderer> drawing_;
  screens::Overlays overlays_;
};

}  // namespace sdltest
