#include "sdl/sdl_render_device.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/render_image.h"
#include "engine/core/runtime.h"
#include "engine/render/shader.h"
#include "sdl/drawing.h"

namespace sdl {

namespace {

// More adds than this gain nothing visible: the picture is white by then.
constexpr int kMostAdds = 16;
// The scratch picture the composite lights the blur in; the downsample's steps use those below it.
constexpr int kLitScratch = 15;
// The lit blur stretched to the picture's size, kept while the glow stays put.
constexpr int kLitFullScratch = 16;
const std::vector<engine::Vec2> kDefaultTaps{{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};

SDL_Texture* textureOf(const engine::RenderImage* image) {
  return image && !image->isScreen() ? static_cast<SDL_Texture*>(image->native) : nullptr;
}

Uint8 byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); }

// A 64-bit mix of a chain of values (splitmix64's finaliser).
std::uint64_t mix(std::uint64_t seed, std::uint64_t value) {
  std::uint64_t z = seed ^ (value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2));
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return (z ^ (z >> 31)) | 1;
}

std::uint64_t bitsOf(float f) {
  std::uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

std::uint64_t sizeKey(int w, int h) {
  return static_cast<std::uint64_t>(static_cast<std::uint32_t>(w)) << 32 | static_cast<std::uint32_t>(h);
}

// `r` grown by `by` on every side and cut to a width x height picture; empty
// when nothing is left.
SDL_Rect grownWithin(SDL_Rect r, int by, int width, int height) {
  const int x0 = std::max(0, r.x - by), y0 = std::max(0, r.y - by);
  const int x1 = std::min(width, r.x + r.w + by), y1 = std::min(height, r.y + r.h + by);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

bool partialOnScreen(const engine::Camera& camera, const screens::Letterbox& box) {
  engine::Rect v = camera.pixelRect();
  return v.x > 0.5f || v.y > 0.5f || v.width < static_cast<float>(box.width) - 0.5f ||
         v.height < static_cast<float>(box.height) - 0.5f;
}

}  // namespace

SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer, Painter& painter) : renderer_(renderer), painter_(painter) {}

SdlRenderDevice::~SdlRenderDevice() {
  if (graphics_ && !graphicsLife_.expired()) graphics_->setDevice(nullptr);
  for (Scratch& s : scratch_)
    if (s.texture) SDL_DestroyTexture(s.texture);
}

void SdlRenderDevice::attach(engine::Runtime& runtime) {
  if (graphics_ == &runtime.graphics() && !graphicsLife_.expired()) return;
  if (graphics_ && !graphicsLife_.expired()) graphics_->setDevice(nullptr);
  graphics_ = &runtime.graphics();
  graphicsLife_ = graphics_->lifetime();
  runtime_ = &runtime;
  graphics_->setDevice(this);
}

bool SdlRenderDevice::supportsImageEffects() const { return SDL_RenderTargetSupported(renderer_) == SDL_TRUE; }

bool SdlRenderDevice::supportsProgram(const std::string& program) const {
  static const char* const known[] = {"sprite", "particles", "replacement", "fourTapDownsample", "fastDownsample",
                                      "glowComposite"};
  return std::find(std::begin(known), std::end(known), program) != std::end(known);
}

void SdlRenderDevice::createTarget(engine::RenderImage& image) {
  SDL_Texture* t =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, image.width(), image.height());
  if (t) {
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  }
  image.native = t;
}

void SdlRenderDevice::destroyTarget(engine::RenderImage& image) {
  if (auto* t = textureOf(&image)) {
    release(t);
    SDL_DestroyTexture(t);
  }
  image.native = nullptr;
}

// Each target keeps its entry (and the storage of its areas) while it
// lives, so a steady frame remembers without allocating.
SdlRenderDevice::Known* SdlRenderDevice::entryOf(SDL_Texture* texture) {
  if (!texture) return nullptr;
  for (Known& k : known_)
    if (k.texture == texture) return &k;
  return nullptr;
}

SdlRenderDevice::Known* SdlRenderDevice::knownOf(SDL_Texture* texture) {
  Known* k = entryOf(texture);
  return k && k->signature ? k : nullptr;
}

void SdlRenderDevice::forget(SDL_Texture* texture) {
  if (Known* k = entryOf(texture)) k->signature = 0;
}

void SdlRenderDevice::release(SDL_Texture* texture) {
  if (Known* k = entryOf(texture)) {
    k->texture = nullptr;
    k->signature = 0;
  }
}

SdlRenderDevice::Known& SdlRenderDevice::remember(SDL_Texture* texture, std::uint64_t signature) {
  Known* k = entryOf(texture);
  for (std::size_t i = 0; !k && i < known_.size(); ++i)
    if (!known_[i].texture) k = &known_[i];  // a free entry, its storage kept
  if (!k) k = &known_.emplace_back();
  k->texture = texture;
  k->signature = signature;
  k->areas.clear();
  return *k;
}

std::uint64_t SdlRenderDevice::viewSignature(engine::Camera& camera, const CameraView& view, bool clear,
                                             SDL_Color background) {
  painter_.startRecording();
  painter_.fold(clear ? 1 + (std::uint64_t{background.r} << 24 | std::uint64_t{background.g} << 16 |
                             std::uint64_t{background.b} << 8 | background.a)
                      : 0);
  drawCameraView(painter_, *runtime_, camera, view);
  return painter_.stopRecording();
}

SDL_Rect SdlRenderDevice::bind(const engine::RenderImage& image) {
  if (image.isScreen()) {
    painter_.drawInto(nullptr, 0, 0, box_);
    const engine::Rect a = image.screenRect();
    return {static_cast<int>(std::lround(a.x)), static_cast<int>(std::lround(static_cast<float>(box_.height) - (a.y + a.height))),
            static_cast<int>(std::lround(a.width)), static_cast<int>(std::lround(a.height))};
  }
  painter_.drawInto(textureOf(&image), image.width(), image.height(), box_);
  return {0, 0, image.width(), image.height()};
}

void SdlRenderDevice::backToScreen() { painter_.drawInto(nullptr, 0, 0, box_); }

void SdlRenderDevice::fill(const SDL_Rect& area, SDL_Color c) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderFillRect(renderer_, &area);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderDevice::copy(SDL_Texture* from, const SDL_Rect* part, const SDL_Rect& to, SDL_BlendMode mode,
                           Uint8 colourMod, Uint8 alphaMod) {
  if (!from) return;
  SDL_SetTextureBlendMode(from, mode);
  SDL_SetTextureColorMod(from, colourMod, colourMod, colourMod);
  SDL_SetTextureAlphaMod(from, alphaMod);
  SDL_RenderCopy(renderer_, from, part, &to);
  SDL_SetTextureBlendMode(from, SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(from, 255, 255, 255);
  SDL_SetTextureAlphaMod(from, 255);
}

void SdlRenderDevice::drawCamera(engine::Camera& camera, engine::RenderImage& target,
                                 const engine::Shader* replacement, const std::string& tag) {
  if (!runtime_) return;
  if (!target.isScreen() && !textureOf(&target)) return;
  const SDL_Rect area = bind(target);
  CameraView view{camera.pixelRect(), camera.pixelRect(), replacement, tag};
  engine::Color bg = camera.backgroundColor;
  bool clear = camera.clearFlags != engine::CameraClearFlags::Nothing;
  if (target.isScreen()) {
    const bool partial = partialOnScreen(camera, box_);
    painter_.clip(partial ? std::optional(camera.pixelRect()) : std::nullopt);
    clear = clear && (!screenCleared_ || partial || camera.clearFlags == engine::CameraClearFlags::SolidColor);
    bg.a = 1;
    screenCleared_ = true;
  } else {
    view.to = {0, 0, static_cast<float>(target.width()), static_cast<float>(target.height())};
  }
  const SDL_Color background{byte(bg.r), byte(bg.g), byte(bg.b), byte(bg.a)};
  // A cleared off-screen picture that would come out as it is (the glow
  // image while nothing glowing moved) is kept as it is; one drawn over what
  // it held would not come out the same, so it is always drawn.
  SDL_Texture* offScreen = textureOf(&target);
  const std::uint64_t signature = offScreen && clear ? viewSignature(camera, view, clear, background) : 0;
  if (const Known* k = knownOf(offScreen); k && signature && k->signature == signature) {
    backToScreen();
    return;
  }
  forget(offScreen);
  if (clear) fill(area, background);
  drawCameraView(painter_, *runtime_, camera, view);
  painter_.clip(std::nullopt);
  if (signature) {
    Known& k = remember(offScreen, signature);
    const bool clearToNothing = clear && background.r == 0 && background.g == 0 && background.b == 0 && background.a == 0;
    if (clearToNothing)
      k.areas = painter_.recordedAreas();
    else
      k.areas.push_back({0, 0, target.width(), target.height()});
  }
  backToScreen();
}

void SdlRenderDevice::composite(SDL_Texture* source, const SDL_Rect& to, const engine::Material& m) {
  SDL_Texture* blur = textureOf(m.texture("_BlurTex"));
  SDL_Texture* ramp = textureOf(m.texture("_BlurRamp"));
  const int mode = static_cast<int>(std::lround(m.getFloat("_Mode")));
  if (!blur || !ramp) {
    copy(source, nullptr, to, SDL_BLENDMODE_NONE, 255, 255);
    return;
  }
  if (mode == 2) {
    fill(to, {0, 0, 0, 255});
    copy(ramp, nullptr, to, SDL_BLENDMODE_BLEND, 255, 255);
    return;
  }
  if (mode == 1)
    fill(to, {0, 0, 0, 255});
  else
    copy(source, nullptr, to, SDL_BLENDMODE_NONE, 255, 255);
  if (mode == 0 && compositeKnown(to, *m.texture("_BlurTex"), *m.texture("_BlurRamp"), m.getFloat("_Outter"))) return;
  // The intensity is laid on in the small buffer (a copy, then adds of at
  // most one each), so the full-size picture takes a single scaled add.
  const engine::RenderImage* small = m.texture("_BlurTex");
  SDL_Texture* lit = scratch(kLitScratch, small->width(), small->height());
  if (lit) scratch_[kLitScratch].holds = 0;
  float left = std::clamp(m.getFloat("_Outter"), 0.f, static_cast<float>(kMostAdds));
  if (lit && left > 0) {
    SDL_SetRenderTarget(renderer_, lit);
    SDL_RenderSetViewport(renderer_, nullptr);
    const SDL_Rect all{0, 0, small->width(), small->height()};
    copy(blur, nullptr, all, SDL_BLENDMODE_NONE, byte(std::min(left, 1.f)), 255);
    for (left -= 1; left > 0; left -= 1) copy(blur, nullptr, all, SDL_BLENDMODE_ADD, byte(std::min(left, 1.f)), 255);
    bind(*destinationImage_);
    copy(lit, nullptr, to, SDL_BLENDMODE_ADD, 255, 255);
  }
  // The light belongs around the glowing shapes: their own picture goes back over it.
  if (mode == 0) copy(ramp, nullptr, to, SDL_BLENDMODE_BLEND, 255, 255);
}

// The light added to the picture and the shapes laid back over it are the
// composite's dearest part: a full-size stretched add and a full-size blend.
// Where the glow image was cleared to nothing and only a few shapes were
// drawn in it, both leave every pixel away from those shapes as it was (an
// add of black, a blend of transparent), so they are laid on only around
// the shapes; the stretched light is kept while the blur stays the same.
bool SdlRenderDevice::compositeKnown(const SDL_Rect& to, const engine::RenderImage& blurImage,
                                     const engine::RenderImage& rampImage, float intensity) {
  SDL_Texture* blur = textureOf(&blurImage);
  SDL_Texture* ramp = textureOf(&rampImage);
  const Known* blurKnown = knownOf(blur);
  const Known* rampKnown = knownOf(ramp);
  if (!blurKnown || !rampKnown || rampImage.width() != to.w || rampImage.height() != to.h || blurImage.width() < 1 ||
      blurImage.height() < 1)
    return false;
  float left = std::clamp(intensity, 0.f, static_cast<float>(kMostAdds));
  const int smallW = blurImage.width(), smallH = blurImage.height();
  if (left > 0) {
    SDL_Texture* lit = scratch(kLitScratch, smallW, smallH);
    SDL_Texture* full = lit ? scratch(kLitFullScratch, to.w, to.h) : nullptr;
    if (!full) return false;
    Scratch& litKept = scratch_[kLitScratch];
    Scratch& fullKept = scratch_[kLitFullScratch];
    const std::uint64_t litSignature = mix(mix(blurKnown->signature, bitsOf(left)), sizeKey(smallW, smallH));
    const std::uint64_t fullSignature = mix(litSignature, sizeKey(to.w, to.h));
    if (litKept.holds != litSignature) {
      SDL_SetRenderTarget(renderer_, lit);
      SDL_RenderSetViewport(renderer_, nullptr);
      const SDL_Rect all{0, 0, smallW, smallH};
      copy(blur, nullptr, all, SDL_BLENDMODE_NONE, byte(std::min(left, 1.f)), 255);
      for (float more = left - 1; more > 0; more -= 1)
        copy(blur, nullptr, all, SDL_BLENDMODE_ADD, byte(std::min(more, 1.f)), 255);
      litKept.holds = litSignature;
      fullKept.holds = 0;
    }
    if (fullKept.holds != fullSignature) {
      SDL_SetRenderTarget(renderer_, full);
      SDL_RenderSetViewport(renderer_, nullptr);
      copy(lit, nullptr, {0, 0, to.w, to.h}, SDL_BLENDMODE_NONE, 255, 255);
      fullKept.holds = fullSignature;
    }
    bind(*destinationImage_);
  }
  // The blur spreads a shape by its taps, the halvings and the stretch: a
  // few texels of the small buffer at most.
  const int spread = 3 * ((to.w + smallW - 1) / smallW + (to.h + smallH - 1) / smallH) + 4;
  for (const SDL_Rect& drawn : rampKnown->areas) {
    const SDL_Rect part = grownWithin(drawn, spread, to.w, to.h);
    if (part.w <= 0 || part.h <= 0) continue;
    const SDL_Rect at{to.x + part.x, to.y + part.y, part.w, part.h};
    if (left > 0) copy(scratch_[kLitFullScratch].texture, &part, at, SDL_BLENDMODE_ADD, 255, 255);
  }
  for (const SDL_Rect& drawn : rampKnown->areas) {
    const SDL_Rect part = grownWithin(drawn, 0, to.w, to.h);
    if (part.w <= 0 || part.h <= 0) continue;
    copy(ramp, &part, {to.x + part.x, to.y + part.y, part.w, part.h}, SDL_BLENDMODE_BLEND, 255, 255);
  }
  return true;
}

SDL_Texture* SdlRenderDevice::scratch(int index, int width, int height) {
  if (scratch_.size() <= static_cast<std::size_t>(index)) scratch_.resize(static_cast<std::size_t>(index) + 1);
  Scratch& s = scratch_[static_cast<std::size_t>(index)];
  if (!s.texture || s.width != width || s.height != height) {
    if (s.texture) SDL_DestroyTexture(s.texture);
    s = {SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height), width, height, 0};
    if (s.texture) SDL_SetTextureScaleMode(s.texture, SDL_ScaleModeLinear);
  }
  return s.texture;
}

// A linear-filtered copy only blends the two nearest texels, so a large step
// down would skip most of the picture: the picture is halved (each texel then
// the mean of four) until one step is left. The taps are added on the first
// halving, shifted in texels of the glow image.
void SdlRenderDevice::downsample(SDL_Texture* in, int width, int height, const SDL_Rect& to,
                                 const std::vector<engine::Vec2>* taps) {
  SDL_Texture* current = in;
  int w = width, h = height, step = 0;
  auto add = [&](SDL_Texture* from, int fw, int fh, const SDL_Rect& at) {
    if (!taps) {
      copy(from, nullptr, at, SDL_BLENDMODE_ADD, 255, 255);
      return;
    }
    const float sx = static_cast<float>(at.w) / static_cast<float>(fw);
    const float sy = static_cast<float>(at.h) / static_cast<float>(fh);
    const auto share = static_cast<Uint8>(255 / taps->size());
    auto scaled = [](int v, float by) { return static_cast<int>(std::lround(static_cast<float>(v) * by)); };
    for (const engine::Vec2& tap : *taps) {
      // The destination samples the picture shifted by the tap; SDL's rows run top down.
      const int dx = static_cast<int>(std::lround(tap.x)), dy = static_cast<int>(std::lround(-tap.y));
      const int x0 = std::max(0, dx), y0 = std::max(0, dy);
      const int x1 = std::min(fw, fw + dx), y1 = std::min(fh, fh + dy);
      if (x1 <= x0 || y1 <= y0) continue;
      const SDL_Rect part{x0, y0, x1 - x0, y1 - y0};
      const SDL_Rect shifted{at.x + scaled(x0 - dx, sx), at.y + scaled(y0 - dy, sy), scaled(part.w, sx),
                             scaled(part.h, sy)};
      copy(from, &part, shifted, SDL_BLENDMODE_ADD, 255, share);
    }
  };
  bool first = true;
  while (w >= 2 * to.w && h >= 2 * to.h && w > 1 && h > 1) {
    const int hw = w / 2, hh = h / 2;
    SDL_Texture* half = scratch(step++, hw, hh);
    if (!half) break;
    SDL_SetRenderTarget(renderer_, half);
    SDL_RenderSetViewport(renderer_, nullptr);
    const SDL_Rect all{0, 0, hw, hh};
    if (first) {
      fill(all, {0, 0, 0, 255});
      add(current, w, h, all);
    } else {
      copy(current, nullptr, all, SDL_BLENDMODE_NONE, 255, 255);
    }
    first = false;
    current = half;
    w = hw;
    h = hh;
  }
  bind(*destinationImage_);
  if (first) {
    fill(to, {0, 0, 0, 255});
    add(current, w, h, to);
  } else {
    copy(current, nullptr, to, SDL_BLENDMODE_NONE, 255, 255);
  }
}

void SdlRenderDevice::blit(const engine::RenderImage* source, engine::RenderImage& destination,
                           const engine::Material* material, const engine::Graphics& graphics) {
  static const std::string kNoProgram;
  const std::string& program = material ? material->shader().program() : kNoProgram;
  const engine::RenderImage* input =
      source ? source : material ? graphics.globalTexture(material->shader().reads()) : nullptr;
  SDL_Texture* in = textureOf(input);
  if (!in || (!destination.isScreen() && !textureOf(&destination))) return;
  const SDL_Rect to = bind(destination);
  destinationImage_ = &destination;
  SDL_Texture* out = textureOf(&destination);
  if (program == "fourTapDownsample" || program == "fastDownsample") {
    const std::vector<engine::Vec2>* taps = material->offsets("_Taps");
    if (program == "fastDownsample") taps = nullptr;
    else if (!taps || taps->empty()) taps = &kDefaultTaps;
    // The blur of a picture known to be the same as last time is the same.
    std::uint64_t signature = 0;
    if (const Known* from = knownOf(in); from && out) {
      signature = mix(mix(from->signature, taps ? taps->size() : 0), sizeKey(input->width(), input->height()));
      if (taps)
        for (const engine::Vec2& tap : *taps) signature = mix(signature, bitsOf(tap.x) << 32 | bitsOf(tap.y));
      signature = mix(mix(signature, sizeKey(to.x, to.y)), sizeKey(to.w, to.h));
    }
    if (const Known* k = knownOf(out); !(k && signature && k->signature == signature)) {
      forget(out);
      downsample(in, input->width(), input->height(), to, taps);
      if (signature) remember(out, signature).areas.push_back({0, 0, destination.width(), destination.height()});
    }
  } else if (program == "glowComposite") {
    forget(out);
    composite(in, to, *material);
  } else {
    forget(out);
    copy(in, nullptr, to, SDL_BLENDMODE_NONE, 255, 255);
  }
  backToScreen();
}

}  // namespace sdl
