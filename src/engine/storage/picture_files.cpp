#include "engine/storage/picture_files.h"

#include <fstream>
#include <optional>

#include "engine/core/log.h"

namespace engine {

namespace {

// A file past this is no picture within the pixel cap; it is not read.
constexpr std::uintmax_t kMaxImageFileBytes = 256u << 20;

std::shared_ptr<Texture> standIn(const std::string& name) { return std::make_shared<Texture>(name, 1, 1); }

std::string describe(const std::string& name) { return "Picture '" + name + "' "; }

// The whole file in one read; nullopt (and a log line) when it is too big.
std::optional<std::string> readPicture(const std::filesystem::path& file, const std::string& what) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
  if (size < 0) return std::string();  // unreadable reads as nothing: "not a PNG or JPEG file"
  if (static_cast<std::uintmax_t>(size) > kMaxImageFileBytes) {
    log(what + "is too large (" + std::to_string(size) + " bytes)");
    return std::nullopt;
  }
  std::string bytes(static_cast<std::size_t>(size), '\0');
  in.seekg(0);
  in.read(bytes.data(), size);
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

// A file's refusal names it as a file: the bytes may be anything at all.
std::optional<PictureKind> checkFile(const std::string& bytes, const std::string& what) {
  PictureCheck c = checkPicture(bytes);
  if (!c.kind) log(what + (c.refusal == "is not a PNG or JPEG picture" ? "is not a PNG or JPEG file" : c.refusal));
  return c.kind;
}

bool fillFrom(std::string_view bytes, const PictureKind& kind, const std::string& what, std::vector<Color32>& px) {
  auto fault = decodePicture(bytes, kind, px, cancelAfter(kPictureDecodeSeconds));
  if (fault) log(what + *fault);
  return !fault;
}

}  // namespace

std::shared_ptr<Texture> decodeImageFile(const std::filesystem::path& file, const std::string& name) {
  const std::string what = describe(file.string());
  auto bytes = readPicture(file, what);
  auto kind = bytes ? checkFile(*bytes, what) : std::nullopt;
  if (!kind) return standIn(name);
  auto tex = std::make_shared<Texture>(name, kind->width, kind->height);
  if (!fillFrom(*bytes, *kind, what, tex->pixels())) return standIn(name);
  tex->markChanged();
  return tex;
}

std::shared_ptr<Texture> openImageFile(const std::filesystem::path& file, const std::string& name) {
  std::string what = describe(file.string());
  auto bytes = readPicture(file, what);
  auto kind = bytes ? checkFile(*bytes, what) : std::nullopt;
  if (!kind) return standIn(name);
  // Held until the first draw, then let go with the fill.
  auto held = std::make_shared<const std::string>(std::move(*bytes));
  return std::make_shared<Texture>(name, kind->width, kind->height,
                                   [held, k = *kind, what = std::move(what)](std::vector<Color32>& px) {
                                     return fillFrom(*held, k, what, px);
                                   });
}

DecodedPicture decodePictureBytes(std::string_view bytes, const std::string& name, const DecodeCancel& cancel) {
  PictureCheck c = checkPicture(bytes);
  if (!c.kind) return {nullptr, describe(name) + c.refusal};
  auto tex = std::make_shared<Texture>(name, c.kind->width, c.kind->height);
  if (auto fault = decodePicture(bytes, *c.kind, tex->pixels(), cancel)) return {nullptr, describe(name) + *fault};
  tex->markChanged();
  return {std::move(tex), {}};
}

std::shared_ptr<Texture> decodeImageBytes(std::string_view bytes, const std::string& name) {
  DecodedPicture d = decodePictureBytes(bytes, name, cancelAfter(kPictureDecodeSeconds));
  // A stand-in is right for a scene's own file; a download that fails keeps the scene's picture.
  if (!d.texture) log(d.refusal);
  return d.texture;
}

}  // namespace engine
