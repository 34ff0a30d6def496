/*
 * Turns a scene, a time and a size into command-line arguments, runs the screenshot command on
 * them and returns the picture file it wrote as a Picture.
 */
#include "shell_fixture.h"

#include <filesystem>
#include <stdexcept>

#include "shell/screenshot_command.h"

namespace shelltest {

namespace fs = std::filesystem;

Picture screenshot(const std::string& scene, double seconds, int width, int height,
                   const std::vector<std::string>& moreArgs) {
  prepareRegistry();
  fs::path out = harness::makeTempFolder("playnest-shot") / (scene + ".png");
  // As text, 3.5 becomes "3.500000", and 1280 and 720 become "1280x720".
  std::string at = std::to_string(seconds), size = std::to_string(width) + "x" + std::to_string(height);
  std::vector<std::string> args{"--scene", scene, "--at", at, "--out", out.string(), "--size", size};
  args.insert(args.end(), moreArgs.begin(), moreArgs.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  int rc = shell::runScreenshot(static_cast<int>(argv.size()), argv.data());
  // Thrown before the read, so a caller never gets a picture from a refused run.
  if (rc != 0) throw std::runtime_error("screenshot of " + scene + " exited with " + std::to_string(rc));
  Picture p = readPng(out);
  fs::remove_all(out.parent_path());
  return p;
}

}  // namespace shelltest
