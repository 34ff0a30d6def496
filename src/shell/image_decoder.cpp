#include "shell/image_decoder.h"

#include <cstring>
#include <fstream>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/log.h"

namespace shell {

namespace {

// The decoder named by the file's first bytes; nullptr for anything but PNG and JPEG.
const char* kindOf(const std::filesystem::path& file) {
  unsigned char h[8] = {};
  std::ifstream in(file, std::ios::binary);
  in.read(reinterpret_cast<char*>(h), sizeof h);
  if (in.gcount() == 8 && !std::memcmp(h, "\x89PNG\r\n\x1a\n", 8)) return "PNG";
  if (in.gcount() >= 3 && h[0] == 0xFF && h[1] == 0xD8 && h[2] == 0xFF) return "JPG";
  return nullptr;
}

std::shared_ptr<engine::Texture> standIn(const std::string& name) { return std::make_shared<engine::Texture>(name, 1, 1); }

// Decodes `rw` (closed here) as `kind`; the result must match the header's size.
std::shared_ptr<engine::Texture> decodeFrom(SDL_RWops* rw, const char* kind, std::pair<int, int> size,
                                            const std::string& what, const std::string& name) {
  SDL_Surface* loaded = rw ? IMG_LoadTyped_RW(rw, 1, kind) : nullptr;
  if (!loaded) {
    engine::log(what + " cannot be decoded: " + IMG_GetError());
    return standIn(name);
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    engine::log(what + " cannot be converted: " + SDL_GetError());
    return standIn(name);
  }
  if (rgba->w != size.first || rgba->h != size.second) {
    // The header promised one size and the data held another: refuse it rather than trust either.
    SDL_FreeSurface(rgba);
    engine::log(what + " does not match its header");
    return standIn(name);
  }
  auto tex = std::make_shared<engine::Texture>(name, rgba->w, rgba->h);
  auto& px = tex->pixels();
  SDL_LockSurface(rgba);
  // The runtime keeps row 0 at the bottom.
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(&px[static_cast<std::size_t>(rgba->h - 1 - y) * rgba->w],
                static_cast<const Uint8*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch,
                static_cast<std::size_t>(rgba->w) * 4);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  tex->markChanged();
  return tex;
}

}  // namespace

std::shared_ptr<engine::Texture> decodeImageFile(const std::filesystem::path& file, const std::string& name) {
  const char* kind = kindOf(file);
  auto size = engine::imageSize(file);
  if (!kind || !size) {
    engine::log("Picture '" + file.string() + "' is not a PNG or JPEG file");
    return standIn(name);
  }
  if (static_cast<long long>(size->first) * size->second > kMaxImagePixels) {
    engine::log("Picture '" + file.string() + "' is too large (" + std::to_string(size->first) + "x" +
                std::to_string(size->second) + ")");
    return standIn(name);
  }
  SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
  return decodeFrom(rw, kind, *size, "Picture '" + file.string() + "'", name);
}

std::shared_ptr<engine::Texture> decodeImageBytes(std::string_view bytes, const std::string& name) {
  auto size = engine::imageSize(bytes);
  if (!size) {
    engine::log("Picture '" + name + "' is not a PNG or JPEG picture");
    return nullptr;
  }
  if (static_cast<long long>(size->first) * size->second > kMaxImagePixels) {
    engine::log("Picture '" + name + "' is too large (" + std::to_string(size->first) + "x" +
                std::to_string(size->second) + ")");
    return nullptr;
  }
  const char* kind = static_cast<unsigned char>(bytes[0]) == 0x89 ? "PNG" : "JPG";
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  auto tex = decodeFrom(rw, kind, *size, "Picture '" + name + "'", name);
  // A stand-in is right for a scene's own file; a download that fails keeps the scene's picture.
  return tex && tex->width() == size->first && tex->height() == size->second ? tex : nullptr;
}

}  // namespace shell
