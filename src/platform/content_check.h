#pragma once
// Checks on downloaded bytes before anything decodes them.
#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

bool isValidUtf8(std::string_view bytes);

enum class ImageKind { Png, Jpeg };

struct ImageInfo {
  ImageKind kind;
  std::uint32_t width;
  std::uint32_t height;
};

// Reads the kind and size from a PNG or JPEG header; nullopt for anything else.
std::optional<ImageInfo> probeImage(std::string_view bytes);

}  // namespace platform
