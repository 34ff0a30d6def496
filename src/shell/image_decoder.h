#pragma once
// The runtime's image decoder on the desktop: PNG and JPEG files through
// SDL2_image, their size read from the header and checked before anything
// is decoded.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets.h"

namespace shell {

// Pictures above this many pixels are refused (a 1x1 stand-in and a log line).
inline constexpr long long kMaxImagePixels = 4096LL * 4096LL;

std::shared_ptr<engine::Texture> decodeImageFile(const std::filesystem::path& file, const std::string& name);

}  // namespace shell
