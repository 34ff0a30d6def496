#include "engine/storage/assets.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <regex>
#include <utility>

#include "engine/core/log.h"
#include "engine/storage/ogg_vorbis.h"
#include "engine/video/clip_header.h"
#include "engine/storage/picture_files.h"
#include "engine/storage/picture_worker.h"

namespace engine {

namespace fs = std::filesystem;

// A clip header that says more than a day is not one of ours.
constexpr double kLongestClipSeconds = 24 * 3600;

Texture::Texture(std::string name, int width, int height)
    : name_(std::move(name)), width_(std::max(1, width)), height_(std::max(1, height)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), Color32{0, 0, 0, 0}) {}

Texture::Texture(std::string name, int width, int height, PixelFill fill)
    : name_(std::move(name)), width_(std::max(1, width)), height_(std::max(1, height)), fill_(std::move(fill)) {}

void Texture::runFill() const {
  // Runs once; what it holds (a file's bytes) goes with it.
  PixelFill f = std::move(fill_);
  fill_ = nullptr;
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), Color32{0, 0, 0, 0});
  if (f(pixels_)) {
    changed_ = PixelRect{0, 0, width_, height_};
    ++revision_;
  } else {
    std::fill(pixels_.begin(), pixels_.end(), Color32{0, 0, 0, 0});
  }
}

Color32 Texture::getPixel(int x, int y) const {
  fill();
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void Texture::setPixel(int x, int y, Color32 c) {
  fill();
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<std::size_t>(y) * width_ + x] = c;
  markChanged(PixelRect{x, y, 1, 1});
}

PixelRect unite(const PixelRect& a, const PixelRect& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  int x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
  return {x0, y0, x1 - x0, y1 - y0};
}

void Texture::markChanged() { markChanged(PixelRect{0, 0, width_, height_}); }

void Texture::markChanged(PixelRect area) {
  fill();
  using Wide = long long;
  int x0 = std::clamp(area.x, 0, width_), y0 = std::clamp(area.y, 0, height_);
  int x1 = static_cast<int>(std::clamp<Wide>(Wide{area.x} + std::max(area.width, 0), x0, width_));
  int y1 = static_cast<int>(std::clamp<Wide>(Wide{area.y} + std::max(area.height, 0), y0, height_));
  if (x1 == x0 || y1 == y0) return;
  changed_ = unite(changed_, PixelRect{x0, y0, x1 - x0, y1 - y0});
  ++revision_;
}

void Texture::changesTaken() {
  fill();
  changed_ = {};
  changesSince_ = revision_;
}

Assets::Assets(std::vector<fs::path> folders)
    : folders_(std::move(folders)),
      decoder_(openImageFile),
      bytesDecoder_(decodeImageBytes),
      pictures_(std::make_unique<PictureWorker>()) {}

Assets::~Assets() = default;

std::shared_ptr<const PendingPicture> Assets::decodeLater(std::string bytes, const std::string& name) {
  return pictures_->decode(std::move(bytes), name);
}

void Assets::addFolder(fs::path folder) { folders_.push_back(std::move(folder)); }

bool Assets::safeName(const std::string& name) {
  static const std::regex re("[A-Za-z0-9_][A-Za-z0-9_./-]*");
  if (name.size() > 256 || !std::regex_match(name, re)) return false;
  for (auto& part : fs::path(name))
    if (part == "..") return false;
  return true;
}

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
    auto rel = real.lexically_relative(root);
    if (rel.empty() || *rel.begin() == "..") continue;
    if (resolveWatch_) resolveWatch_(relative);
    return real;
  }
  return std::nullopt;
}

namespace {
template <class T>
std::shared_ptr<T> cached(std::map<std::string, std::shared_ptr<T>>& m, const std::string& name) {
  auto it = m.find(name);
  return it == m.end() ? nullptr : it->second;
}
}  // namespace

std::shared_ptr<Texture> Assets::texture(const std::string& name) {
  if (auto t = cached(textures_, name)) return t;
  for (const char* dir : {"sprites/", "textures/", "pictures/"})
    for (const char* ext : {".png", ".jpg"}) {
      auto file = resolve(std::string(dir) + name + ext);
      if (!file) continue;
      std::shared_ptr<Texture> tex;
      if (decoder_) tex = decoder_(*file, name);
      if (!tex) {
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
  if (auto c = cached(clips_, name)) {
    readSamples(*c);
    return c;
  }
  return loadClip(name, true);
}

std::shared_ptr<AudioClip> Assets::clipToPlay(const std::string& name) {
  if (auto c = cached(clips_, name)) return c;
  return loadClip(name, false);
}

namespace {
// A packaged sound is raw PCM on the desktop and Ogg Vorbis in the small set
// a browser downloads; the raw one wins where both are present.
struct SoundKind {
  const char* extension;
  std::optional<AudioClip> (*whole)(const fs::path&, const std::string&);
  std::optional<AudioClip> (*header)(const fs::path&, const std::string&);
  const char* what;
};
constexpr SoundKind kSoundKinds[] = {
    {".wav", readWav, readWavHeader, "a 16-bit PCM WAV file"},
    {".ogg", readOgg, readOggHeader, "an Ogg Vorbis file"},
};

const SoundKind& soundKindOf(const fs::path& file) {
  for (auto& k : kSoundKinds)
    if (file.extension() == k.extension) return k;
  return kSoundKinds[0];
}
}  // namespace

std::shared_ptr<AudioClip> Assets::loadClip(const std::string& name, bool withSamples) {
  for (auto& kind : kSoundKinds) {
    auto file = resolve("audio/" + name + kind.extension);
    if (!file) continue;
    auto read = withSamples ? kind.whole(*file, name) : kind.header(*file, name);
    if (!read) {
      log("Sound '" + file->string() + "' is not " + kind.what);
      return nullptr;
    }
    auto c = std::make_shared<AudioClip>(std::move(*read));
    if (!withSamples) c->unread = *file;
    clips_[name] = c;
    return c;
  }
  return nullptr;
}

bool readSamples(AudioClip& clip) {
  if (clip.unread.empty()) return true;
  const fs::path file = std::exchange(clip.unread, fs::path());
  auto wav = soundKindOf(file).whole(file, clip.name);
  if (!wav || wav->channels != clip.channels || wav->sampleRate != clip.sampleRate || wav->length != clip.length) {
    log("Sound '" + file.string() + "' changed since its scene loaded; it stays silent");
    return false;
  }
  clip.samples = std::move(wav->samples);
  return true;
}

std::shared_ptr<VideoClip> Assets::video(const std::string& name) {
  if (auto v = cached(videos_, name)) return v;
  for (const char* ext : {".mp4", ".webm", ".mkv"}) {
    auto file = resolve(std::string("video/") + name + ext);
    if (!file) continue;
    auto v = std::make_shared<VideoClip>();
    v->name = name;
    v->file = *file;
    // Headless nothing decodes the clip, so its header gives the length.
    if (auto seconds = clipLength(*file); seconds && *seconds > 0 && *seconds <= kLongestClipSeconds)
      v->length = static_cast<float>(*seconds);
    videos_[name] = v;
    return v;
  }
  return nullptr;
}

namespace {
std::uint32_t le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
}  // namespace

namespace {

// Where a walk over the first bytes of a file ended.
enum class Walk { Done, NotWav, Short };

// Chunks are walked with every length checked against what is left before a
// pointer into the bytes is formed. A data chunk longer than the file keeps
// the whole sample frames that are there (a writer that streamed the file may
// never have filled in the length); one without a single frame is no sound.
// `data` is the file's first bytes of `total`; the samples are copied only
// when asked for (and then `data` must be the whole file). Short: a chunk the
// walk must read lies past `data`.
Walk walkWav(const std::vector<unsigned char>& data, std::size_t total, bool copySamples, AudioClip& clip) {
  if (data.size() < 12) return total < 12 ? Walk::NotWav : Walk::Short;
  if (std::memcmp(data.data(), "RIFF", 4) || std::memcmp(data.data() + 8, "WAVE", 4)) return Walk::NotWav;
  int bits = 0;
  bool haveFormat = false;
  std::size_t pos = 12;
  while (total - pos >= 8) {
    if (pos > data.size() || data.size() - pos < 8) return Walk::Short;
    const unsigned char* header = data.data() + pos;
    std::size_t left = total - pos - 8;
    std::size_t size = std::min<std::size_t>(le32(header + 4), left);
    const unsigned char* body = header + 8;
    if (!std::memcmp(header, "fmt ", 4) && size >= 16) {
      if (data.size() - pos - 8 < 16) return Walk::Short;
      if (le16(body) != 1) return Walk::NotWav;
      clip.channels = le16(body + 2);
      clip.sampleRate = static_cast<int>(le32(body + 4));
      bits = le16(body + 14);
      haveFormat = true;
    } else if (!std::memcmp(header, "data", 4) && haveFormat) {
      if (bits != 16 || clip.channels < 1 || clip.sampleRate < 1) return Walk::NotWav;
      std::size_t frameBytes = 2 * static_cast<std::size_t>(clip.channels);
      std::size_t frames = size / frameBytes;
      if (frames == 0) return Walk::NotWav;
      if (copySamples) {
        clip.samples.resize(frames * static_cast<std::size_t>(clip.channels));
        std::memcpy(clip.samples.data(), body, frames * frameBytes);
      }
      clip.length = static_cast<float>(frames) / static_cast<float>(clip.sampleRate);
      return Walk::Done;
    }
    if (left - size < (size & 1)) break;
    pos += 8 + size + (size & 1);
  }
  return Walk::NotWav;
}

std::vector<unsigned char> readBytes(std::ifstream& in, std::size_t count) {
  std::vector<unsigned char> data(count);
  in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(count));
  data.resize(static_cast<std::size_t>(in.gcount()));
  return data;
}

// A header sits in the first few kilobytes of any usual WAV file.
constexpr std::size_t kWavHeadBytes = 4096;

}  // namespace

std::optional<AudioClip> readWav(const fs::path& file, const std::string& name) {
  std::ifstream in(file, std::ios::binary);
  std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  AudioClip clip;
  clip.name = name;
  if (walkWav(data, data.size(), true, clip) != Walk::Done) return std::nullopt;
  return clip;
}

std::optional<AudioClip> readWavHeader(const fs::path& file, const std::string& name) {
  std::error_code ec;
  const std::uintmax_t total = fs::file_size(file, ec);
  std::ifstream in(file, std::ios::binary);
  if (ec || !in) return std::nullopt;
  AudioClip clip;
  clip.name = name;
  std::vector<unsigned char> head = readBytes(in, static_cast<std::size_t>(std::min<std::uintmax_t>(total, kWavHeadBytes)));
  Walk w = walkWav(head, static_cast<std::size_t>(total), false, clip);
  if (w == Walk::Short) {
    // Long chunks before the sound: the whole file, as a full read would walk it.
    in.clear();
    in.seekg(0);
    head = readBytes(in, static_cast<std::size_t>(total));
    clip = AudioClip{};
    clip.name = name;
    w = walkWav(head, head.size(), false, clip);
  }
  if (w != Walk::Done) return std::nullopt;
  return clip;
}

std::shared_ptr<Texture> Assets::decodeImage(std::string_view bytes, const std::string& name) const {
  auto size = imageSize(bytes);
  if (!size) {
    log("Picture '" + name + "' is not a PNG or JPEG picture");
    return nullptr;
  }
  if (bytesDecoder_) return bytesDecoder_(bytes, name);
  return std::make_shared<Texture>(name, size->first, size->second);
}

namespace {
constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);
// A JPEG's frame header may follow any amount of metadata; a file past this
// is not read for its size.
constexpr std::size_t kMaxJpegScanBytes = 64u << 20;
}  // namespace

std::optional<std::pair<int, int>> imageSize(std::string_view b) {
  auto u = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(b[i])); };
  auto be16 = [&](std::size_t o) { return (u(o) << 8) | u(o + 1); };
  auto be32 = [&](std::size_t o) { return (be16(o) << 16) | be16(o + 2); };
  auto sized = [](std::uint32_t w, std::uint32_t h) -> std::optional<std::pair<int, int>> {
    if (w == 0 || h == 0 || w > 16384 || h > 16384) return std::nullopt;
    return std::pair{static_cast<int>(w), static_cast<int>(h)};
  };
  if (b.size() >= 24 && b.substr(0, 8) == kPngSignature) return sized(be32(16), be32(20));
  if (b.size() < 4 || u(0) != 0xFF || u(1) != 0xD8) return std::nullopt;
  // Walk JPEG markers to the first start-of-frame; each segment's length is
  // checked against what is left before the walk steps over it.
  std::size_t at = 2;
  while (b.size() - at >= 4) {
    if (u(at) != 0xFF) return std::nullopt;
    std::uint32_t marker = u(at + 1);
    std::size_t len = be16(at + 2);
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
      if (b.size() - at < 9) return std::nullopt;
      return sized(be16(at + 7), be16(at + 5));
    }
    if (len < 2 || b.size() - at - 2 < len) return std::nullopt;
    at += 2 + len;
  }
  return std::nullopt;
}

// The same reading as from memory: a PNG needs its first 24 bytes, a JPEG is
// read up to its frame header (at most kMaxJpegScanBytes).
std::optional<std::pair<int, int>> imageSize(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string head(24, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(in.gcount()));
  if (head.size() < 4 || static_cast<unsigned char>(head[0]) != 0xFF || static_cast<unsigned char>(head[1]) != 0xD8)
    return imageSize(std::string_view(head));
  std::error_code ec;
  std::uintmax_t total = fs::file_size(file, ec);
  std::size_t want = ec ? 0 : static_cast<std::size_t>(std::min<std::uintmax_t>(total, kMaxJpegScanBytes));
  if (want > head.size()) {
    std::string rest(want - head.size(), '\0');
    in.read(rest.data(), static_cast<std::streamsize>(rest.size()));
    head.append(rest, 0, static_cast<std::size_t>(in.gcount()));
  }
  return imageSize(std::string_view(head));
}

}  // namespace engine
