#pragma once
// What the desktop program's tests add to the SDL fixture (sdl_fixture.h):
// the screenshot command run in this process.
#include <string>
#include <vector>

#include "sdl_fixture.h"

namespace shelltest {

using namespace sdltest;

// Runs `playnest screenshot` in this process and reads the picture back.
Picture screenshot(const std::string& scene, double seconds, int width = 1280, int height = 720,
                   const std::vector<std::string>& moreArgs = {});

}  // namespace shelltest
