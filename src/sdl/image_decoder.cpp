#include "sdl/image_decoder.h"

#include <cstring>
#include <fstream>
#include <optional>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/log.h"

namespace sdl {

namespace {

// A file past this is no picture within the pixel cap; it is not read.
constexpr std::uintmax_t kMaxImageFileBytes = 256u << 20;

// The decoder named by the first bytes; nullptr for anything but PNG and JPEG.
const char* kindOf(std::string_view bytes) {
  if (bytes.size() >= 8 && !std::memcmp(bytes.data(), "\x89PNG\r\n\x1a\n", 8)) return "PNG";
  if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xD8 &&
      static_cast<unsigned char>(bytes[2]) == 0xFF)
    return "JPG";
  return nullptr;
}

std::shared_ptr<engine::Texture> standIn(const std::string& name) { return std::make_shared<engine::Texture>(name, 1, 1); }

// What the header promises, once it is known to be a PNG or JPEG within the cap.
struct Checked {
  const char* kind;
  std::pair<int, int> size;
};

// Refusals are logged as "<what> is ...".
std::optional<Checked> check(std::string_view bytes, const std::string& what, const char* notAPicture) {
  const char* kind = kindOf(bytes);
  auto size = engine::imageSize(bytes);
  if (!kind || !size) {
    engine::log(what + notAPicture);
    return std::nullopt;
  }
  if (static_cast<long long>(size->first) * size->second > kMaxImagePixels) {
    engine::log(what + " is too large (" + std::to_string(size->first) + "x" + std::to_string(size->second) + ")");
    return std::nullopt;
  }
  return Checked{kind, *size};
}

// Decodes the bytes as `c` promised into `px` (row 0 at the bottom); false,
// with a log line, when they do not hold that picture.
bool decodeInto(std::string_view bytes, const Checked& c, const std::string& what, std::vector<engine::Color32>& px) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* loaded = rw ? IMG_LoadTyped_RW(rw, 1, c.kind) : nullptr;
  if (!loaded) {
    engine::log(what + " cannot be decoded: " + IMG_GetError());
    return false;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    engine::log(what + " cannot be converted: " + SDL_GetError());
    return false;
  }
  if (rgba->w != c.size.first || rgba->h != c.size.second) {
    // The header promised one size and the data held another: refuse it rather than trust either.
    SDL_FreeSurface(rgba);
    engine::log(what + " does not match its header");
    return false;
  }
  px.resize(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h));
  SDL_LockSurface(rgba);
  // The runtime keeps row 0 at the bottom.
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(&px[static_cast<std::size_t>(rgba->h - 1 - y) * rgba->w],
                static_cast<const Uint8*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch,
                static_cast<std::size_t>(rgba->w) * 4);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return true;
}

std::shared_ptr<engine::Texture> decoded(std::string_view bytes, const Checked& c, const std::string& what,
                                         const std::string& name) {
  auto tex = std::make_shared<engine::Texture>(name, c.size.first, c.size.second);
  if (!decodeInto(bytes, c, what, tex->pixels())) return nullptr;
  tex->markChanged();
  return tex;
}

// The whole file in one read; nullopt (and a log line) when it is too big or unreadable.
std::optional<std::string> readPicture(const std::filesystem::path& file, const std::string& what) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
  if (size < 0) return std::string();  // unreadable reads as nothing: "not a PNG or JPEG file"
  if (static_cast<std::uintmax_t>(size) > kMaxImageFileBytes) {
    engine::log(what + " is too large (" + std::to_string(size) + " bytes)");
    return std::nullopt;
  }
  std::string bytes(static_cast<std::size_t>(size), '\0');
  in.seekg(0);
  in.read(bytes.data(), size);
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

constexpr const char* kNotAPictureFile = " is not a PNG or JPEG file";

}  // namespace

std::shared_ptr<engine::Texture> decodeImageFile(const std::filesystem::path& file, const std::string& name) {
  const std::string what = "Picture '" + file.string() + "'";
  auto bytes = readPicture(file, what);
  auto checked = bytes ? check(*bytes, what, kNotAPictureFile) : std::nullopt;
  if (!checked) return standIn(name);
  auto tex = decoded(*bytes, *checked, what, name);
  return tex ? tex : standIn(name);
}

std::shared_ptr<engine::Texture> openImageFile(const std::filesystem::path& file, const std::string& name) {
  std::string what = "Picture '" + file.string() + "'";
  auto bytes = readPicture(file, what);
  auto checked = bytes ? check(*bytes, what, kNotAPictureFile) : std::nullopt;
  if (!checked) return standIn(name);
  // Held until the first draw, then let go with the fill.
  auto held = std::make_shared<const std::string>(std::move(*bytes));
  return std::make_shared<engine::Texture>(
      name, checked->size.first, checked->size.second,
      [held, c = *checked, what = std::move(what)](std::vector<engine::Color32>& px) {
        return decodeInto(*held, c, what, px);
      });
}

std::shared_ptr<engine::Texture> decodeImageBytes(std::string_view bytes, const std::string& name) {
  const std::string what = "Picture '" + name + "'";
  auto checked = check(bytes, what, " is not a PNG or JPEG picture");
  // A stand-in is right for a scene's own file; a download that fails keeps the scene's picture.
  return checked ? decoded(bytes, *checked, what, name) : nullptr;
}

}  // namespace sdl
