#include "sdl/painter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sdl {

namespace {

SDL_Color sdlColor(engine::Color c) {
  engine::Color32 c32 = engine::toColor32(c);
  return {c32.r, c32.g, c32.b, c32.a};
}

// A white disc with a soft rim, drawn once.
SDL_Texture* makeDot(SDL_Renderer* renderer) {
  constexpr int n = 64;
  std::vector<Uint32> px(n * n);
  SDL_PixelFormat* fmt = SDL_AllocFormat(SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(n) * 2 - 1,
            dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(n) * 2 - 1;
      float d = std::sqrt(dx * dx + dy * dy);
      float a = std::clamp((1.f - d) * 8.f, 0.f, 1.f);
      px[y * n + x] = SDL_MapRGBA(fmt, 255, 255, 255, static_cast<Uint8>(a * 255));
    }
  SDL_FreeFormat(fmt);
  SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, n, n);
  if (!t) return nullptr;
  SDL_UpdateTexture(t, nullptr, px.data(), n * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  return t;
}

bool isLeft(engine::TextAlignment a) {
  return a == engine::TextAlignment::UpperLeft || a == engine::TextAlignment::MiddleLeft ||
         a == engine::TextAlignment::LowerLeft;
}
bool isRight(engine::TextAlignment a) {
  return a == engine::TextAlignment::UpperRight || a == engine::TextAlignment::MiddleRight ||
         a == engine::TextAlignment::LowerRight;
}

// A quad that is a (possibly turned, possibly mirrored) rectangle, in SDL coordinates.
struct Box {
  SDL_FRect dst;
  double angle;
  bool mirrored;
};

std::optional<Box> asBox(const std::array<SDL_FPoint, 4>& p) {
  const float e1x = p[1].x - p[0].x, e1y = p[1].y - p[0].y;
  const float e2x = p[3].x - p[0].x, e2y = p[3].y - p[0].y;
  const float w = std::hypot(e1x, e1y), h = std::hypot(e2x, e2y);
  if (w < 1e-3f || h < 1e-3f) return std::nullopt;
  const float tolerance = 0.01f * (w + h);
  if (std::fabs(e1x * e2x + e1y * e2y) > 0.01f * w * h ||
      std::fabs(p[0].x + e1x + e2x - p[2].x) > tolerance || std::fabs(p[0].y + e1y + e2y - p[2].y) > tolerance)
    return std::nullopt;
  const float cx = p[0].x + (e1x + e2x) / 2, cy = p[0].y + (e1y + e2y) / 2;
  // Unmirrored, the second edge points a quarter turn anticlockwise (on screen) from the first.
  const bool mirrored = e1x * e2y - e1y * e2x > 0;
  return Box{{cx - w / 2, cy - h / 2, w, h}, std::atan2(e1y, e1x) * 180.0 / 3.14159265358979, mirrored};
}

}  // namespace

Painter::Painter(SDL_Renderer* renderer, std::filesystem::path fontFile)
    : renderer_(renderer), textures_(renderer), text_(renderer, std::move(fontFile)), dot_(makeDot(renderer)) {}

Painter::~Painter() {
  if (dot_) SDL_DestroyTexture(dot_);
}

void Painter::begin(const screens::Letterbox& box) {
  box_ = box;
  SDL_Rect vp{box.x, box.y, box.width, box.height};
  SDL_RenderSetViewport(renderer_, &vp);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void Painter::drawInto(SDL_Texture* target, int width, int height, const screens::Letterbox& box) {
  SDL_SetRenderTarget(renderer_, target);
  target_ = target;
  if (!target) {
    begin(box);
    return;
  }
  box_ = {0, 0, width, height};
  SDL_RenderSetViewport(renderer_, nullptr);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void Painter::end() {
  SDL_RenderSetClipRect(renderer_, nullptr);
  textures_.dropUnused();
  text_.endFrame();
}

// SDL's software renderer draws textured triangles unreliably, so every
// quad that is a rectangle goes through the rectangle copy, which all
// renderers do well; only skewed quads become triangles.
void Painter::quad(const Corners& c, SDL_Texture* texture, Uv uv, engine::Color color) {
  if (color.a <= 0) return;
  SDL_Color col = sdlColor(color);
  std::array<SDL_FPoint, 4> p{toSdl(c[0]), toSdl(c[1]), toSdl(c[2]), toSdl(c[3])};
  if (recording_) {
    record(p, texture, uv, col);
    return;
  }
  if (auto box = asBox(p)) {
    if (!texture && std::fabs(box->angle) < 0.01) {
      SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
      SDL_RenderFillRectF(renderer_, &box->dst);
      return;
    }
    if (texture) {
      int tw = 1, th = 1;
      SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
      int flip = box->mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
      if (uv.u0 > uv.u1) {
        std::swap(uv.u0, uv.u1);
        flip ^= SDL_FLIP_HORIZONTAL;
      }
      if (uv.v0 > uv.v1) {
        std::swap(uv.v0, uv.v1);
        flip ^= SDL_FLIP_VERTICAL;
      }
      const auto fw = static_cast<float>(tw), fh = static_cast<float>(th);
      SDL_Rect src{static_cast<int>(std::lround(uv.u0 * fw)), static_cast<int>(std::lround((1 - uv.v1) * fh)),
                   static_cast<int>(std::lround((uv.u1 - uv.u0) * fw)), static_cast<int>(std::lround((uv.v1 - uv.v0) * fh))};
      if (src.w <= 0 || src.h <= 0) return;
      SDL_SetTextureColorMod(texture, col.r, col.g, col.b);
      SDL_SetTextureAlphaMod(texture, col.a);
      // Blending an opaque picture at full alpha onto the screen gives its
      // pixels as they are: a plain copy, which SDL's software renderer does
      // many times faster. Kept to unturned, unmirrored copies onto the
      // screen, where SDL takes its plain copy path either way.
      const bool copyAsIs = col.a == 255 && box->angle == 0 && flip == SDL_FLIP_NONE && !target_ &&
                            TextureCache::opaque(texture);
      if (copyAsIs) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
      SDL_RenderCopyExF(renderer_, texture, &src, &box->dst, box->angle, nullptr, static_cast<SDL_RendererFlip>(flip));
      if (copyAsIs) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
      return;
    }
  }
  // SDL's texture rows run top down.
  const float tv0 = 1 - uv.v0, tv1 = 1 - uv.v1;
  SDL_Vertex v[4] = {
      {p[0], col, {uv.u0, tv0}},
      {p[1], col, {uv.u1, tv0}},
      {p[2], col, {uv.u1, tv1}},
      {p[3], col, {uv.u0, tv1}},
  };
  static const int indices[6] = {0, 1, 2, 2, 3, 0};
  SDL_RenderGeometry(renderer_, texture, v, 4, indices, 6);
}

void Painter::geometry(const std::vector<engine::Vec2>& positions, const std::vector<engine::Color32>& colours,
                       const std::vector<engine::Vec2>& uvs, const std::vector<int>& indices, SDL_Texture* texture) {
  if (positions.empty() || indices.empty()) return;
  if (recording_) {
    spoilt_ = true;
    return;
  }
  // Coordinates on the texture's very edge land outside it on SDL's software
  // renderer: they are kept half a texel inside.
  int tw = 1, th = 1;
  if (texture) SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
  const float hu = 0.5f / static_cast<float>(std::max(1, tw)), hv = 0.5f / static_cast<float>(std::max(1, th));
  std::vector<SDL_Vertex>& v = vertices_;
  v.resize(positions.size());
  for (std::size_t i = 0; i < positions.size(); ++i) {
    const engine::Color32 c = i < colours.size() ? colours[i] : engine::Color32{255, 255, 255, 255};
    const engine::Vec2 uv = i < uvs.size() ? uvs[i] : engine::Vec2{};
    v[i] = {toSdl(positions[i]), {c.r, c.g, c.b, c.a},
            {std::clamp(uv.x, hu, 1 - hu), std::clamp(1 - uv.y, hv, 1 - hv)}};
  }
  // Triangles of no area (a mesh's closing seams) draw nothing: left out.
  std::vector<int>& kept = indices_;
  kept.clear();
  const int n = static_cast<int>(v.size());
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
    const SDL_FPoint p = v[a].position, q = v[b].position, r = v[c].position;
    if (std::fabs((q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x)) < 1e-3f) continue;
    kept.insert(kept.end(), {a, b, c});
  }
  // SDL's software renderer fills two triangles in a row that make an
  // unturned rectangle as a rectangle, rounded its own way: beside the
  // triangles around it that leaves a crack of a pixel at some scales (a
  // ring's straight side next to its fill). Every other triangle goes first,
  // so no two in a row are the halves of one quad.
  std::vector<int>& ordered = orderedIndices_;
  ordered.clear();
  for (int pass = 0; pass < 2; ++pass)
    for (std::size_t t = static_cast<std::size_t>(pass) * 3; t + 2 < kept.size(); t += 6)
      ordered.insert(ordered.end(), {kept[t], kept[t + 1], kept[t + 2]});
  if (!ordered.empty())
    SDL_RenderGeometry(renderer_, texture, v.data(), n, ordered.data(), static_cast<int>(ordered.size()));
}

void Painter::startRecording() {
  recording_ = true;
  spoilt_ = false;
  signature_ = 0x9e3779b97f4a7c15ull;
  areas_.clear();
  fold(static_cast<std::uint64_t>(box_.width) << 32 | static_cast<std::uint32_t>(box_.height));
  fold(reinterpret_cast<std::uintptr_t>(target_));
}

std::uint64_t Painter::stopRecording() {
  recording_ = false;
  // Textures uploaded since (a sprite's pixels changed) change the picture
  // under the same calls.
  fold(textures_.uploads());
  if (spoilt_) return 0;
  return signature_ ? signature_ : 1;
}

void Painter::fold(std::uint64_t value) {
  // A 64-bit mix per value (splitmix64's finaliser), chained.
  std::uint64_t z = signature_ ^ (value + 0x9e3779b97f4a7c15ull + (signature_ << 6) + (signature_ >> 2));
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  signature_ = z ^ (z >> 31);
}

void Painter::record(const std::array<SDL_FPoint, 4>& corners, SDL_Texture* texture, const Uv& uv, SDL_Color colour) {
  auto bits = [](float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return static_cast<std::uint64_t>(u);
  };
  float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
  for (const SDL_FPoint& q : corners) {
    fold(bits(q.x) << 32 | bits(q.y));
    x0 = std::min(x0, q.x);
    x1 = std::max(x1, q.x);
    y0 = std::min(y0, q.y);
    y1 = std::max(y1, q.y);
  }
  fold(reinterpret_cast<std::uintptr_t>(texture));
  SDL_ScaleMode sampling = SDL_ScaleModeNearest;
  if (texture) SDL_GetTextureScaleMode(texture, &sampling);
  fold(static_cast<std::uint64_t>(sampling));
  fold(bits(uv.u0) << 32 | bits(uv.v0));
  fold(bits(uv.u1) << 32 | bits(uv.v1));
  fold(static_cast<std::uint64_t>(colour.r) << 24 | static_cast<std::uint64_t>(colour.g) << 16 |
       static_cast<std::uint64_t>(colour.b) << 8 | colour.a);
  if (!(std::isfinite(x0) && std::isfinite(x1) && std::isfinite(y0) && std::isfinite(y1))) {
    spoilt_ = true;
    return;
  }
  // A pixel of margin on each side: SDL rounds the edges of a copy its own way.
  const auto left = static_cast<int>(std::clamp(std::floor(x0) - 1.f, -1e6f, 1e6f));
  const auto top = static_cast<int>(std::clamp(std::floor(y0) - 1.f, -1e6f, 1e6f));
  const auto right = static_cast<int>(std::clamp(std::ceil(x1) + 1.f, -1e6f, 1e6f));
  const auto bottom = static_cast<int>(std::clamp(std::ceil(y1) + 1.f, -1e6f, 1e6f));
  areas_.push_back({left, top, right - left, bottom - top});
}

bool Painter::picture(const Corners& corners, const std::shared_ptr<engine::Texture>& texture, Uv uv,
                      engine::Color color) {
  SDL_Texture* t = textures_.get(texture);
  if (!t) return false;
  quad(corners, t, uv, color);
  return true;
}

void Painter::dot(engine::Vec2 centre, float diameter, engine::Color color) {
  float r = diameter / 2;
  engine::Rect box{centre.x - r, centre.y - r, diameter, diameter};
  if (dot_)
    quad(cornersOf(box), dot_, {}, color);
  else
    rect(box, color);
}

void Painter::clip(std::optional<engine::Rect> r) {
  if (!r) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  SDL_Rect c{static_cast<int>(std::floor(r->x)), static_cast<int>(std::floor(static_cast<float>(box_.height) - (r->y + r->height))),
             static_cast<int>(std::ceil(r->width)), static_cast<int>(std::ceil(r->height))};
  if (c.w <= 0 || c.h <= 0) c = {0, 0, 0, 0};
  SDL_RenderSetClipRect(renderer_, &c);
}

void Painter::text(const std::string& plain, float fontSize, engine::Vec2 size, engine::TextAlignment alignment,
                   const std::vector<engine::TextLink>& links, const TextPlacement& place, engine::Color color) {
  if (plain.empty() || fontSize <= 0 || color.a <= 0) return;
  TextDrawer::Laid laid{plain, links, {}, {}, {}};
  TextDrawer::layOut(laid, fontSize, size, alignment);
  text(laid, fontSize, size, alignment, place, color);
}

void Painter::text(const TextDrawer::Laid& laid, float fontSize, engine::Vec2 size, engine::TextAlignment alignment,
                   const TextPlacement& place, engine::Color color) {
  if (laid.plain.empty() || fontSize <= 0 || color.a <= 0) return;
  if (recording_) {
    spoilt_ = true;
    return;
  }
  const float pixelSize = fontSize * place.pixelsPerUnit;
  for (std::size_t i = 0; i < laid.layout.lines.size(); ++i) {
    const engine::TextLine& ln = laid.layout.lines[i];
    if (ln.byteCount == 0) continue;
    const TextDrawer::Line* drawn = text_.line(laid.lineBytes[i], pixelSize);
    if (!drawn) continue;
    // Local units per rendered pixel.
    const float k = fontSize / static_cast<float>(drawn->renderedSize);
    float w = static_cast<float>(drawn->width) * k, h = static_cast<float>(drawn->height) * k;
    if (laid.lineHasLink[i]) w = ln.box.width;
    w = std::min(w, std::max(size.x, ln.box.width));
    float x = isLeft(alignment)    ? ln.box.x
              : isRight(alignment) ? ln.box.x + ln.box.width - w
                                   : ln.box.x + (ln.box.width - w) / 2;
    float y = ln.box.y + (ln.box.height - h) / 2;
    Corners c = cornersOf({x, y, w, h});
    for (auto& p : c) p = place.toScreen(p);
    quad(c, drawn->texture, {}, color);
  }
}

void Painter::label(const std::string& plain, float pixelSize, engine::Rect r, engine::TextAlignment alignment,
                    engine::Color color) {
  TextPlacement place{[r](engine::Vec2 p) { return engine::Vec2{r.x + p.x, r.y + p.y}; }, 1};
  text(plain, pixelSize, {r.width, r.height}, alignment, {}, place, color);
}

}  // namespace sdl
