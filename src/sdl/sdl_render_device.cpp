#include "sdl/sdl_render_device.h"

#include <algorithm>
#include <cmath>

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
const std::vector<engine::Vec2> kDefaultTaps{{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};

SDL_Texture* textureOf(const engine::RenderImage* image) {
  return image && !image->isScreen() ? static_cast<SDL_Texture*>(image->native) : nullptr;
}

Uint8 byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); }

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
  if (auto* t = textureOf(&image)) SDL_DestroyTexture(t);
  image.native = nullptr;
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
  if (clear) fill(area, {byte(bg.r), byte(bg.g), byte(bg.b), byte(bg.a)});
  drawCameraView(painter_, *runtime_, camera, view);
  painter_.clip(std::nullopt);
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
  // The intensity is laid on in the small buffer (a copy, then adds of at
  // most one each), so the full-size picture takes a single scaled add.
  const engine::RenderImage* small = m.texture("_BlurTex");
  SDL_Texture* lit = scratch(kLitScratch, small->width(), small->height());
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

SDL_Texture* SdlRenderDevice::scratch(int index, int width, int height) {
  if (scratch_.size() <= static_cast<std::size_t>(index)) scratch_.resize(static_cast<std::size_t>(index) + 1);
  Scratch& s = scratch_[static_cast<std::size_t>(index)];
  if (!s.texture || s.width != width || s.height != height) {
    if (s.texture) SDL_DestroyTexture(s.texture);
    s = {SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height), width, height};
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
  const std::string program = material ? material->shader().program() : "";
  const engine::RenderImage* input =
      source ? source : material ? graphics.globalTexture(material->shader().reads()) : nullptr;
  SDL_Texture* in = textureOf(input);
  if (!in || (!destination.isScreen() && !textureOf(&destination))) return;
  const SDL_Rect to = bind(destination);
  destinationImage_ = &destination;
  if (program == "fourTapDownsample" || program == "fastDownsample") {
    const std::vector<engine::Vec2>* taps = material->offsets("_Taps");
    if (program == "fastDownsample") taps = nullptr;
    else if (!taps || taps->empty()) taps = &kDefaultTaps;
    downsample(in, input->width(), input->height(), to, taps);
  } else if (program == "glowComposite") {
    composite(in, to, *material);
  } else {
    copy(in, nullptr, to, SDL_BLENDMODE_NONE, 255, 255);
  }
  backToScreen();
}

}  // namespace sdl
