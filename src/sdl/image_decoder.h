#pragma once
// The runtime's image decoder on SDL platforms: PNG and JPEG files through
// SDL2_image. A file is read once; its size comes from the header and is
// checked before anything is decoded.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/storage/assets.h"

namespace sdl {

// Pictures above this many pixels are refused (a 1x1 stand-in and a log line).
inline constexpr long long kMaxImagePixels = 4096LL * 4096LL;

// The picture decoded now; what is refused is a 1x1 stand-in with a log line.
std::shared_ptr<engine::Texture> decodeImageFile(const std::filesystem::path& file, const std::string& name);
// The same checks now, the decoding when the pixels are first needed (the
// program's pictures: a scene names many it does not draw at once). Data
// that does not back its header leaves the picture blank, with a log line.
std::shared_ptr<engine::Texture> openImageFile(const std::filesystem::path& file, const std::string& name);
// The same for bytes in memory; nullptr (and a log line) for anything that is
// not a whole PNG or JPEG picture within the cap.
std::shared_ptr<engine::Texture> decodeImageBytes(std::string_view bytes, const std::string& name);

}  // namespace sdl
