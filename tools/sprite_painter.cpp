/*
 * Turns a sprite definition into a picture by painting its layers in order onto a transparent
 * canvas. Shapes are sampled pixel by pixel from a distance field, while text is rendered to a
 * mask and stamped in colour. A layer or piece that names another sprite paints that one first
 * through the same entry point, so such references must not form a cycle. The painter only borrows
 * the book and the font shelf, and both must outlive it.
 */
#include "sprite_painter.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <SDL_ttf.h>

#include "sprite_shapes.h"

namespace tools {
namespace {

// Without blur the edge is a one-pixel ramp: distance -0.5 gives 1, 0 gives 0.5 and 0.5 gives 0.
// With blur the ramp is that many pixels wide and smoothed at both ends: at blur 4 a distance of 1
// gives t = 0.25 and coverage 0.156.
float coverage(float distance, float blur) {
  if (blur <= 0) return std::clamp(0.5f - distance, 0.0f, 1.0f);
  const float t = std::clamp(0.5f - distance / blur, 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

Rgba mix(Rgba a, Rgba b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Rgba withOpacity(Rgba c, float opacity) {
  c.a *= opacity;
  return c;
}

// Paints a white (premultiplied) mask onto the canvas in the given colour.
void stamp(Canvas& canvas, const Canvas& mask, int left, int top, Rgba colour) {
  for (int y = 0; y < mask.height(); ++y)
    for (int x = 0; x < mask.width(); ++x) canvas.blend(left + x, top + y, colour, mask.at(x, y)[3]);
}

}  // namespace

FontShelf::~FontShelf() {
  for (auto& [size, font] : fonts_) TTF_CloseFont(font);
}

// The caller must hold lock_, as render does, because this may change the map. The shelf keeps
// ownership of the font, and a failed open stores nothing, so a later call tries again.
TTF_Font* FontShelf::font(int size) {
  auto it = fonts_.find(size);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(path_.c_str(), size);
  if (!f) throw std::runtime_error("cannot open the font " + path_ + ": " + TTF_GetError());
  fonts_[size] = f;
  return f;
}

Canvas FontShelf::render(const std::string& text, int size, int outline) {
  std::lock_guard guard(lock_);
  TTF_Font* f = font(size);
  TTF_SetFontOutline(f, outline);
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
  // The outline width is a state of the cached font, so it goes back to 0 before the error check,
  // even when rendering failed.
  TTF_SetFontOutline(f, 0);
  if (!rendered) throw std::runtime_error(std::string("cannot render text: ") + TTF_GetError());
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(rendered);
  if (!rgba) throw std::runtime_error(std::string("cannot convert text: ") + SDL_GetError());
  Canvas out(rgba->w, rgba->h);
  for (int y = 0; y < rgba->h; ++y) {
    // Rows are stepped by pitch because a surface may pad them; RGBA32 puts alpha at byte 3
    // whatever the machine's byte order.
    const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x) {
      const float a = row[x * 4 + 3] / 255.0f;
      float* p = out.at(x, y);
      p[0] = p[1] = p[2] = p[3] = a;
    }
  }
  SDL_FreeSurface(rgba);
  return out;
}

Canvas SpritePainter::paint(const SpriteDef& sprite) const {
  if (sprite.piece) return cutPiece(sprite);
  Canvas canvas(sprite.width, sprite.height);
  for (const Layer& layer : sprite.layers) {
    if (layer.kind == LayerKind::Text) paintText(canvas, layer);
    else if (layer.kind == LayerKind::Sprite) paintSprite(canvas, layer);
    else paintShape(canvas, layer);
  }
  return canvas;
}

void SpritePainter::paintShape(Canvas& canvas, const Layer& layer) const {
  const ShapeField field(layer);
  float fx0, fy0, fx1, fy1;
  field.bounds(fx0, fy0, fx1, fy1);
  const int x0 = std::max(0, static_cast<int>(fx0)), y0 = std::max(0, static_cast<int>(fy0));
  const int x1 = std::min(canvas.width(), static_cast<int>(fx1) + 1);
  const int y1 = std::min(canvas.height(), static_cast<int>(fy1) + 1);
  auto paint = [&](int x, int y, Rgba c, float cover) {
    if (layer.clip) canvas.blendAtop(x, y, c, cover);
    else canvas.blend(x, y, c, cover);
  };
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const Point p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
      const float d = field.distance(p);
      if (layer.fill) {
        Rgba c = *layer.fill;
        if (layer.fillBottom) c = mix(c, *layer.fillBottom, field.gradientAt(p));
        paint(x, y, withOpacity(c, layer.opacity), coverage(d, layer.blur));
      }
      // Taking the absolute distance makes a band centred on the edge: width 4 reaches 2 pixels
      // either way. It comes after the fill and so covers the fill's rim.
      if (layer.outline && layer.width > 0)
        paint(x, y, withOpacity(*layer.outline, layer.opacity), coverage(std::abs(d) - layer.width / 2, layer.blur));
    }
  }
}

void SpritePainter::paintText(Canvas& canvas, const Layer& layer) const {
  const int outline = layer.outline ? std::max(1, static_cast<int>(std::lround(layer.width))) : 0;
  int size = static_cast<int>(layer.height);
  Canvas ink = fonts_.render(layer.text, size, 0);
  // Shrink to fit the layer's box, keeping the words on one line.
  const float room = layer.size.x - 2 * static_cast<float>(outline);
  // Ink 200 wide in a room of 150 takes size 40 down to 30. The floor of 4 can leave very long
  // text wider than its box, and a room of zero or less skips the shrinking.
  if (static_cast<float>(ink.width()) > room && room > 0) {
    size = std::max(4, static_cast<int>(static_cast<float>(size) * room / static_cast<float>(ink.width())));
    ink = fonts_.render(layer.text, size, 0);
  }
  // Centre the visible glyphs, not the font's line box, so a letter sits in the
  // middle of its card whatever its ascent and descent.
  int ix0, iy0, ix1, iy1;
  if (!ink.inkBounds(ix0, iy0, ix1, iy1)) return;
  // The bounds include their last pixel, hence the + 1: ink in columns 3 to 10 has its centre at
  // 7, so at.x = 50 gives left = 43.
  const int left = static_cast<int>(std::lround(layer.at.x - static_cast<float>(ix0 + ix1 + 1) / 2.0f));
  const int top = static_cast<int>(std::lround(layer.at.y - static_cast<float>(iy0 + iy1 + 1) / 2.0f));
  if (outline > 0) {
    // The outlined render is larger by the outline width on each side, so it is shifted back by
    // that much to line up with the ink stamped on top.
    const Canvas ring = fonts_.render(layer.text, size, outline);
    stamp(canvas, ring, left - outline, top - outline, withOpacity(*layer.outline, layer.opacity));
  }
  stamp(canvas, ink, left, top, withOpacity(*layer.fill, layer.opacity));
}

void SpritePainter::paintSprite(Canvas& canvas, const Layer& layer) const {
  const Canvas src = paint(book_.get(layer.text));
  // Fit inside the layer's box, keeping the picture's proportions.
  const float scale = std::min(layer.size.x / static_cast<float>(src.width()), layer.size.y / static_cast<float>(src.height()));
  const float w = static_cast<float>(src.width()) * scale, h = static_cast<float>(src.height()) * scale;
  canvas.draw(src, layer.at.x - w / 2, layer.at.y - h / 2, w, h, layer.opacity, layer.flip);
}

Canvas SpritePainter::cutPiece(const SpriteDef& sprite) const {
  const Piece& piece = *sprite.piece;
  const Canvas picture = paint(book_.get(piece.of));
  // The sprite's own size is also the grid step: column 2 of 64-pixel pieces starts at x = 128.
  Canvas cut = picture.crop(piece.column * sprite.width, piece.row * sprite.height, sprite.width, sprite.height);
  if (!piece.ghost) return cut;
  // The slot shows where the piece goes: a pale, greyed copy of it inside a
  // soft frame, visible on any background.
  const int frame = 5;
  for (int y = 0; y < cut.height(); ++y) {
    for (int x = 0; x < cut.width(); ++x) {
      float* p = cut.at(x, y);
      // The channels are premultiplied, so alpha is divided out to get the true grey; the test
      // avoids 0 / 0 on clear pixels.
      const float grey = p[3] > 0 ? (0.3f * p[0] + 0.59f * p[1] + 0.11f * p[2]) / p[3] : 0.0f;
      const float a = p[3] * 0.4f;
      p[0] = p[1] = p[2] = (0.5f * grey + 0.45f) * a;
      p[3] = a;
      const int edge = std::min({x, y, cut.width() - 1 - x, cut.height() - 1 - y});
      // The outermost pixels have edge 0, so the frame is 5 pixels deep. Painted before the
      // greying it would be faded too, and blend rather than blendAtop lets it show on clear
      // pixels.
      if (edge < frame) cut.blend(x, y, Rgba{0.17f, 0.18f, 0.26f, 0.45f}, 1);
    }
  }
  return cut;
}

}  // namespace tools
