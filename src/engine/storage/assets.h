#pragma once
// Assets: textures, sprites, audio clips and video clips, by name. Files are
// looked up under the asset folders (assets/ and the generated folder);
// names are checked at the door and never climb out of those folders.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// How a texture is sampled when drawn scaled, and what lies beyond its edge.
enum class TextureFilter { Point, Bilinear };
enum class TextureWrap { Clamp, Repeat };

// A rectangle of whole pixels, x and y its bottom-left corner.
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool empty() const { return width <= 0 || height <= 0; }
  constexpr bool operator==(const PixelRect&) const = default;
};
// The smallest rectangle holding both; an empty one adds nothing.
PixelRect unite(const PixelRect& a, const PixelRect& b);

// RGBA8 pixels, readable and writable; row 0 is the bottom row.
class Texture {
 public:
  // Writes a picture into its blank pixels (width x height, row 0 at the
  // bottom); on false they are blank again.
  using PixelFill = std::function<bool(std::vector<Color32>& pixels)>;

  Texture(std::string name, int width, int height);
  // A picture filled the first time its pixels or its revision are asked
  // for (a file decoded when first drawn, not when its scene loads); until
  // then it holds no pixels. A fill that succeeds counts as a whole change.
  Texture(std::string name, int width, int height, PixelFill fill);
  const std::string& name() const { return name_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // False while the fill has not run.
  bool filled() const { return !fill_; }
  Color32 getPixel(int x, int y) const;
  void setPixel(int x, int y, Color32 c);
  std::vector<Color32>& pixels() { return fill(), pixels_; }
  const std::vector<Color32>& pixels() const { return fill(), pixels_; }
  // Bumped on every write so renderers know to re-upload.
  unsigned revision() const { return fill(), revision_; }
  // The whole picture changed.
  void markChanged();
  // Only `area` (clipped to the picture) changed since the last upload.
  void markChanged(PixelRect area);
  // What changed since revision changesSince(): a renderer whose copy is of
  // that revision may upload only this rectangle; any other copy reloads whole.
  PixelRect changedArea() const { return fill(), changed_; }
  unsigned changesSince() const { return fill(), changesSince_; }
  // A renderer took the changes; the next ones start from this revision.
  void changesTaken();

  TextureFilter filter = TextureFilter::Bilinear;
  TextureWrap wrap = TextureWrap::Clamp;

 private:
  void fill() const {
    if (fill_) [[unlikely]]
      runFill();
  }
  void runFill() const;

  std::string name_;
  int width_, height_;
  // The fill and what it fills are kept apart from the picture's constness:
  // asking a picture for its pixels is no change to it.
  mutable PixelFill fill_;
  mutable std::vector<Color32> pixels_;
  mutable unsigned revision_ = 0;
  mutable PixelRect changed_;
  unsigned changesSince_ = 0;
};

struct Sprite {
  std::string name;
  std::shared_ptr<Texture> texture;
  Rect rect;                 // pixels inside the texture
  Vec2 pivot{0.5f, 0.5f};    // normalised
  float pixelsPerUnit = 100.f;
  Vec2 worldSize() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
};

struct AudioClip {
  std::string name;
  float length = 0;  // seconds
  int sampleRate = 22050;
  int channels = 1;
  std::vector<std::int16_t> samples;  // interleaved; empty for a clip made in code
  // A clip a scene names is known by its header until it first sounds; its
  // samples are then read from this file (readSamples).
  std::filesystem::path unread;
};

// Reads the samples of a clip loaded by its header; true when it has them
// (or never had a file to read). A file that no longer holds what its header
// said leaves the clip silent, with a log line.
bool readSamples(AudioClip& clip);

struct VideoClip {
  std::string name;
  std::filesystem::path file;
  float length = 0;
  float frameRate = 30;
};

template <class A>
struct IsAsset : std::false_type {};
template <>
struct IsAsset<Sprite> : std::true_type { static constexpr const char* name = "sprite"; };
template <>
struct IsAsset<Texture> : std::true_type { static constexpr const char* name = "texture"; };
template <>
struct IsAsset<AudioClip> : std::true_type { static constexpr const char* name = "audio clip"; };
template <>
struct IsAsset<VideoClip> : std::true_type { static constexpr const char* name = "video clip"; };

// Decodes an image file into a texture. Every runtime starts with the
// program's own checked decoder (engine/storage/picture_files.h), so the window, a
// replay and a test see the same pixels; without one (a decoder set empty),
// image assets load as blank pictures sized from the file header.
using ImageDecoder = std::function<std::shared_ptr<Texture>(const std::filesystem::path&, const std::string& name)>;
// The same for a picture held in memory (a download, a file read by a game).
using ImageBytesDecoder = std::function<std::shared_ptr<Texture>(std::string_view bytes, const std::string& name)>;

class PictureWorker;
class PendingPicture;

class Assets {
 public:
  explicit Assets(std::vector<std::filesystem::path> folders = {});
  ~Assets();
  Assets(const Assets&) = delete;
  Assets& operator=(const Assets&) = delete;

  void addFolder(std::filesystem::path folder);
  const std::vector<std::filesystem::path>& folders() const { return folders_; }
  void setImageDecoder(ImageDecoder d) { decoder_ = std::move(d); }
  void setImageBytesDecoder(ImageBytesDecoder d) { bytesDecoder_ = std::move(d); }

  // A texture from PNG or JPEG bytes, not registered under any name; nullptr
  // (and a log line) when the bytes are neither or the decoder refuses them.
  // Without a decoder the texture has the header's size and blank pixels.
  // Decodes on the calling thread: bytes from outside go through decodeLater.
  std::shared_ptr<Texture> decodeImage(std::string_view bytes, const std::string& name) const;
  // The same checks and decoder away from the frame (engine/storage/picture_worker.h):
  // done on a later frame, with the picture or the line to log.
  std::shared_ptr<const PendingPicture> decodeLater(std::string bytes, const std::string& name);
  // The worker behind decodeLater (the window decodes in the background).
  PictureWorker& pictureWorker() { return *pictures_; }

  // Registers an asset made in code (tests, textures drawn at run time).
  void add(std::shared_ptr<Sprite> s) { sprites_[s->name] = std::move(s); }
  void add(std::shared_ptr<Texture> t) { textures_[t->name()] = std::move(t); }
  void add(std::shared_ptr<AudioClip> c) { clips_[c->name] = std::move(c); }
  void add(std::shared_ptr<VideoClip> v) { videos_[v->name] = std::move(v); }

  // By name, loading from the asset folders on first use; nullptr when absent.
  std::shared_ptr<Sprite> sprite(const std::string& name);
  std::shared_ptr<Texture> texture(const std::string& name);
  std::shared_ptr<AudioClip> clip(const std::string& name);
  // The same clip with only its header read, the samples when it first
  // sounds: what a scene's fields take, as most of them do not sound at once.
  std::shared_ptr<AudioClip> clipToPlay(const std::string& name);
  std::shared_ptr<VideoClip> video(const std::string& name);

  template <class A>
  std::shared_ptr<A> get(const std::string& name);

  // A relative path free of "..", absolute parts and odd characters, that
  // resolves to an existing file under one of the folders.
  std::optional<std::filesystem::path> resolve(const std::string& relative) const;
  // Told the relative path of every file resolve() finds: what a scene
  // reads, for a loader that must have those files before the scene opens.
  using ResolveWatch = std::function<void(const std::string& relative)>;
  void setResolveWatch(ResolveWatch w) { resolveWatch_ = std::move(w); }
  static bool safeName(const std::string& name);

 private:
  // Reads and caches a clip, its samples too or only its header.
  std::shared_ptr<AudioClip> loadClip(const std::string& name, bool withSamples);

  std::vector<std::filesystem::path> folders_;
  ImageDecoder decoder_;
  ImageBytesDecoder bytesDecoder_;
  ResolveWatch resolveWatch_;
  std::unique_ptr<PictureWorker> pictures_;
  std::map<std::string, std::shared_ptr<Sprite>> sprites_;
  std::map<std::string, std::shared_ptr<Texture>> textures_;
  std::map<std::string, std::shared_ptr<AudioClip>> clips_;
  std::map<std::string, std::shared_ptr<VideoClip>> videos_;
};

template <>
inline std::shared_ptr<Sprite> Assets::get<Sprite>(const std::string& n) { return sprite(n); }
template <>
inline std::shared_ptr<Texture> Assets::get<Texture>(const std::string& n) { return texture(n); }
template <>
inline std::shared_ptr<AudioClip> Assets::get<AudioClip>(const std::string& n) { return clipToPlay(n); }
template <>
inline std::shared_ptr<VideoClip> Assets::get<VideoClip>(const std::string& n) { return video(n); }

// Reads a 16-bit PCM WAV file; nullopt when it is not one.
std::optional<AudioClip> readWav(const std::filesystem::path& file, const std::string& name);
// The same checks and the same clip without its samples, reading only the
// first bytes of the file when its header is there.
std::optional<AudioClip> readWavHeader(const std::filesystem::path& file, const std::string& name);
// Width and height from a PNG or JPEG header, without decoding.
std::optional<std::pair<int, int>> imageSize(const std::filesystem::path& file);
std::optional<std::pair<int, int>> imageSize(std::string_view bytes);

}  // namespace engine
