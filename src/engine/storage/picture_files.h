#pragma once
// Pictures as the program loads them: PNG and JPEG files and downloaded
// bytes through the one checked decoder (engine/storage/picture_decoder.h). A file
// is read once; its size comes from the header and is checked, and its
// chunks or segments walked, before anything is decoded.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/storage/assets.h"
#include "engine/storage/picture_decoder.h"

namespace engine {

// The picture decoded now; what is refused is a 1x1 stand-in with a log line.
std::shared_ptr<Texture> decodeImageFile(const std::filesystem::path& file, const std::string& name);
// The same checks now, the decoding when the pixels are first needed (the
// program's pictures: a scene names many it does not draw at once). Data
// that does not back its header leaves the picture blank, with a log line.
std::shared_ptr<Texture> openImageFile(const std::filesystem::path& file, const std::string& name);
// The same for bytes in memory; nullptr (and a log line) for anything that is
// not a whole PNG or JPEG picture within the cap.
std::shared_ptr<Texture> decodeImageBytes(std::string_view bytes, const std::string& name);

// A decode that logs nothing (it may run on another thread): the picture,
// or the whole line that says why there is none.
struct DecodedPicture {
  std::shared_ptr<Texture> texture;
  std::string refusal;
};
DecodedPicture decodePictureBytes(std::string_view bytes, const std::string& name, const DecodeCancel& cancel);

}  // namespace engine
