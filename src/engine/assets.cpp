/*
 * Finds pictures, sounds and videos by name in an ordered list of folders, loads them on first
 * request and hands out shared pointers to the loaded object. A request looks in the map for its
 * kind, then resolve turns the name into a real file inside one of the folders, then a reader or
 * decoder builds the asset. Only successes are stored, so a name that failed is searched for again
 * next time. Textures also gather the area changed since changesTaken was last called.
 */
#include "engine/assets.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <regex>

#include "engine/log.h"

namespace engine {

namespace fs = std::filesystem;

// Sizes below 1 become 1, so there is at least one pixel and the clamp ranges in getPixel are
// valid. The pixel count uses width_ and height_, which must therefore be declared before pixels_.
Texture::Texture(std::string name, int width, int height)
    : name_(std::move(name)), width_(std::max(1, width)), height_(std::max(1, height)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), Color32{0, 0, 0, 0}) {}

// Coordinates outside the picture read the nearest edge pixel: in a texture 4 wide, x = 9 reads
// column 3.
Color32 Texture::getPixel(int x, int y) const {
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

// Unlike getPixel, a position outside is ignored rather than clamped, so drawing past an edge does
// not smear onto it.
void Texture::setPixel(int x, int y, Color32 c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<std::size_t>(y) * width_ + x] = c;
  markChanged(PixelRect{x, y, 1, 1});
}

// Gives the smallest rectangle that holds both. An empty one must not count, or its position would
// stretch the result. {0,0,2,2} with {5,1,1,1} gives {0,0,6,2}, which includes pixels in neither.
PixelRect unite(const PixelRect& a, const PixelRect& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  int x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
  return {x0, y0, x1 - x0, y1 - y0};
}

void Texture::markChanged() { markChanged(PixelRect{0, 0, width_, height_}); }

// Clips the area to the texture and adds it to the pending one. An area wholly outside, or without
// size, leaves the revision as it was.
void Texture::markChanged(PixelRect area) {
  using Wide = long long;
  int x0 = std::clamp(area.x, 0, width_), y0 = std::clamp(area.y, 0, height_);
  // The far edge is counted from the unclamped x, so an area at x = -3 with width 5 keeps only
  // columns 0 and 1. The sum is done in long long because x + width could overflow an int.
  int x1 = static_cast<int>(std::clamp<Wide>(Wide{area.x} + std::max(area.width, 0), x0, width_));
  int y1 = static_cast<int>(std::clamp<Wide>(Wide{area.y} + std::max(area.height, 0), y0, height_));
  if (x1 == x0 || y1 == y0) return;
  changed_ = unite(changed_, PixelRect{x0, y0, x1 - x0, y1 - y0});
  ++revision_;
}

// Empties the pending area and notes the revision it was emptied at; the revision itself never
// goes back.
void Texture::changesTaken() {
  changed_ = {};
  changesSince_ = revision_;
}

Assets::Assets(std::vector<fs::path> folders) : folders_(std::move(folders)) {}

void Assets::addFolder(fs::path folder) { folders_.push_back(std::move(folder)); }

// Accepts relative names only: the first character cannot be a slash or a dot, and no part may be
// "..". "ui/button" passes, "a/../b" does not.
bool Assets::safeName(const std::string& name) {
  static const std::regex re("[A-Za-z0-9_][A-Za-z0-9_./-]*");
  if (name.size() > 256 || !std::regex_match(name, re)) return false;
  for (auto& part : fs::path(name))
    if (part == "..") return false;
  return true;
}

// Folders are tried in the order they were added, and the first that holds the file wins. The
// error_code overloads make an unreadable path a miss instead of an exception.
std::optional<fs::path> Assets::resolve(const std::string& relative) const {
  if (!safeName(relative)) return std::nullopt;
  for (auto& folder : folders_) {
    std::error_code ec;
    fs::path candidate = folder / relative;
    if (!fs::is_regular_file(candidate, ec)) continue;
    // Symbolic links must not lead out of the folder either.
    auto root = fs::weakly_canonical(folder, ec);
    auto real = fs::weakly_canonical(candidate, ec);
    if (ec) continue;
    // Both paths have their links resolved, so a file outside the root shows as a relative path
    // starting with "..": root /a and file /b/x give ../b/x.
    auto rel = real.lexically_relative(root);
    if (rel.empty() || *rel.begin() == "..") continue;
    return real;
  }
  return std::nullopt;
}

namespace {
template <class T>
std::shared_ptr<T> cached(std::map<std::string, std::shared_ptr<T>>& m, const std::string& name) {
  // Uses find rather than operator[], which would insert a null entry for each name that is
  // missing.
  auto it = m.find(name);
  return it == m.end() ? nullptr : it->second;
}
}  // namespace

// Tries sprites, textures, then pictures, and .png before .jpg in each. The first file found
// decides: if it cannot be read, the later places are not tried.
std::shared_ptr<Texture> Assets::texture(const std::string& name) {
  if (auto t = cached(textures_, name)) return t;
  for (const char* dir : {"sprites/", "textures/", "pictures/"})
    for (const char* ext : {".png", ".jpg"}) {
      auto file = resolve(std::string(dir) + name + ext);
      if (!file) continue;
      std::shared_ptr<Texture> tex;
      if (decoder_) tex = decoder_(*file, name);
      if (!tex) {
        // Without a decoder, or when it returns null, a blank texture with the size from the
        // file's header stands in, so layout still gets real dimensions.
        auto size = imageSize(*file);
        if (!size) {
          log("Picture '" + file->string() + "' is not a PNG or JPEG file");
          return nullptr;
        }
        tex = std::make_shared<Texture>(name, size->first, size->second);
      }
      textures_[name] = tex;
      return tex;
    }
  return nullptr;
}

// The sprite covers its whole texture and shares it with other users of the same name, so painting
// on that texture shows in the sprite too.
std::shared_ptr<Sprite> Assets::sprite(const std::string& name) {
  if (auto s = cached(sprites_, name)) return s;
  auto tex = texture(name);
  if (!tex) return nullptr;
  auto s = std::make_shared<Sprite>();
  s->name = name;
  s->texture = tex;
  s->rect = {0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())};
  sprites_[name] = s;
  return s;
}

std::shared_ptr<AudioClip> Assets::clip(const std::string& name) {
  if (auto c = cached(clips_, name)) return c;
  auto file = resolve("audio/" + name + ".wav");
  if (!file) return nullptr;
  auto wav = readWav(*file, name);
  if (!wav) {
    log("Sound '" + file->string() + "' is not a 16-bit PCM WAV file");
    return nullptr;
  }
  auto c = std::make_shared<AudioClip>(std::move(*wav));
  clips_[name] = c;
  return c;
}

// Records only where the file is; nothing of the video is opened or decoded here.
std::shared_ptr<VideoClip> Assets::video(const std::string& name) {
  if (auto v = cached(videos_, name)) return v;
  for (const char* ext : {".mp4", ".webm", ".mkv"}) {
    auto file = resolve(std::string("video/") + name + ext);
    if (!file) continue;
    auto v = std::make_shared<VideoClip>();
    v->name = name;
    v->file = *file;
    videos_[name] = v;
    return v;
  }
  return nullptr;
}

namespace {
std::uint32_t le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
}  // namespace

// Reads the whole file, then walks its chunks until the samples are found. A file that cannot be
// opened gives no bytes and fails the header check.
std::optional<AudioClip> readWav(const fs::path& file, const std::string& name) {
  std::ifstream in(file, std::ios::binary);
  std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (data.size() < 12 || std::memcmp(data.data(), "RIFF", 4) || std::memcmp(data.data() + 8, "WAVE", 4))
    return std::nullopt;
  AudioClip clip;
  clip.name = name;
  int bits = 0;
  bool haveFormat = false;
  std::size_t pos = 12;
  while (pos + 8 <= data.size()) {
    std::uint32_t size = le32(&data[pos + 4]);
    const unsigned char* body = &data[pos + 8];
    // A chunk that claims more than the file holds is cut to what is there, so a truncated
    // recording still loads the samples it has.
    if (pos + 8 + size > data.size()) size = static_cast<std::uint32_t>(data.size() - pos - 8);
    // The format must come before the data, since the data chunk is passed over until haveFormat
    // is set.
    if (!std::memcmp(&data[pos], "fmt ", 4) && size >= 16) {
      if (le16(body) != 1) return std::nullopt;
      clip.channels = le16(body + 2);
      clip.sampleRate = static_cast<int>(le32(body + 4));
      bits = le16(body + 14);
      haveFormat = true;
    } else if (!std::memcmp(&data[pos], "data", 4) && haveFormat) {
      if (bits != 16 || clip.channels < 1 || clip.sampleRate < 1) return std::nullopt;
      // Two bytes make one sample, and an odd last byte is dropped. 88200 samples in 2 channels at
      // 44100 Hz give a length of 1 second.
      clip.samples.resize(size / 2);
      std::memcpy(clip.samples.data(), body, clip.samples.size() * 2);
      clip.length = static_cast<float>(clip.samples.size()) / static_cast<float>(clip.channels) / static_cast<float>(clip.sampleRate);
      return clip;
    }
    // Chunks start on even offsets, so an odd size is followed by a padding byte. A 16-byte format
    // chunk at 12 puts the next one at 36.
    pos += 8 + size + (size & 1);
  }
  return std::nullopt;
}

// The header is checked before the decoder sees the bytes, which bounds the picture's size. The
// result is not cached, and a null from the decoder is passed on, unlike in texture.
std::shared_ptr<Texture> Assets::decodeImage(std::string_view bytes, const std::string& name) const {
  auto size = imageSize(bytes);
  if (!size) {
    log("Picture '" + name + "' is not a PNG or JPEG picture");
    return nullptr;
  }
  if (bytesDecoder_) return bytesDecoder_(bytes, name);
  return std::make_shared<Texture>(name, size->first, size->second);
}

std::optional<std::pair<int, int>> imageSize(std::string_view b) {
  auto u = [&](std::size_t i) { return static_cast<int>(static_cast<unsigned char>(b[i])); };
  // Limits each side to 16384. A PNG size with its top bit set turns negative in the int and fails
  // here as well.
  auto fits = [](int w, int h) { return w > 0 && h > 0 && w <= 16384 && h <= 16384; };
  if (b.size() >= 24 && b.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8)) {
    auto be = [&](std::size_t o) { return (u(o) << 24) | (u(o + 1) << 16) | (u(o + 2) << 8) | u(o + 3); };
    int w = be(16), h = be(20);
    return fits(w, h) ? std::optional(std::pair{w, h}) : std::nullopt;
  }
  if (b.size() < 4 || u(0) != 0xFF || u(1) != 0xD8) return std::nullopt;
  // Walk JPEG markers to the first start-of-frame.
  std::size_t at = 2;
  while (at + 4 <= b.size()) {
    if (u(at) != 0xFF) return std::nullopt;
    int marker = u(at + 1);
    std::size_t len = static_cast<std::size_t>((u(at + 2) << 8) | u(at + 3));
    // Three codes inside this range do not start a frame and are skipped like other segments.
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
      if (at + 9 > b.size()) return std::nullopt;
      int h = (u(at + 5) << 8) | u(at + 6), w = (u(at + 7) << 8) | u(at + 8);
      return fits(w, h) ? std::optional(std::pair{w, h}) : std::nullopt;
    }
    if (len < 2) return std::nullopt;
    // The length counts its own two bytes but not the marker's: a segment at 2 with length 16
    // leads to 20.
    at += 2 + len;
  }
  return std::nullopt;
}

// Does the same as the version for bytes but reads only headers from disk, so a large picture is
// not loaded just to learn its size.
std::optional<std::pair<int, int>> imageSize(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char h[32] = {};
  in.read(reinterpret_cast<char*>(h), sizeof h);
  if (in.gcount() >= 24 && !std::memcmp(h, "\x89PNG\r\n\x1a\n", 8)) {
    auto be = [&](int o) { return (h[o] << 24) | (h[o + 1] << 16) | (h[o + 2] << 8) | h[o + 3]; };
    int w = be(16), ht = be(20);
    if (w > 0 && ht > 0 && w <= 16384 && ht <= 16384) return std::pair{w, ht};
    return std::nullopt;
  }
  if (in.gcount() >= 4 && h[0] == 0xFF && h[1] == 0xD8) {
    // Walk JPEG markers to the first start-of-frame.
    in.clear();
    in.seekg(2);
    unsigned char m[9];
    while (in.read(reinterpret_cast<char*>(m), 4)) {
      if (m[0] != 0xFF) return std::nullopt;
      int len = (m[2] << 8) | m[3];
      if (m[1] >= 0xC0 && m[1] <= 0xCF && m[1] != 0xC4 && m[1] != 0xC8 && m[1] != 0xCC) {
        // Overwrites m with the bytes after the length, so the height now starts at m[1] and the
        // width at m[3].
        if (!in.read(reinterpret_cast<char*>(m), 5)) return std::nullopt;
        int ht = (m[1] << 8) | m[2], w = (m[3] << 8) | m[4];
        if (w > 0 && ht > 0 && w <= 16384 && ht <= 16384) return std::pair{w, ht};
        return std::nullopt;
      }
      // The four bytes read include the two of the length, so len - 2 remain to be skipped.
      in.seekg(len - 2, std::ios::cur);
    }
  }
  return std::nullopt;
}

}  // namespace engine
