#pragma once
// A picture being painted: premultiplied float RGBA, so soft edges and
// translucent layers blend without dark fringes.
#include <filesystem>
#include <vector>

#include "sprite_book.h"

namespace tools {

class Canvas {
 public:
  Canvas() = default;
  Canvas(int width, int height) : w_(width), h_(height), px_(static_cast<std::size_t>(width) * height * 4, 0.0f) {}

  int width() const { return w_; }
  int height() const { return h_; }

  // Paints `colour` over pixel (x, y) with the given coverage (0..1).
  void blend(int x, int y, Rgba colour, float coverage) {
    const float a = colour.a * coverage;
    if (a <= 0 || x < 0 || y < 0 || x >= w_ || y >= h_) return;
    float* p = &px_[(static_cast<std::size_t>(y) * w_ + x) * 4];
    const float keep = 1 - a;
    p[0] = colour.r * a + p[0] * keep;
    p[1] = colour.g * a + p[1] * keep;
    p[2] = colour.b * a + p[2] * keep;
    p[3] = a + p[3] * keep;
  }

  // Like blend, but only where the canvas is already painted, keeping its alpha.
  void blendAtop(int x, int y, Rgba colour, float coverage) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    float* p = &px_[(static_cast<std::size_t>(y) * w_ + x) * 4];
    const float a = colour.a * coverage * p[3];
    if (a <= 0) return;
    const float keep = 1 - colour.a * coverage;
    p[0] = colour.r * a + p[0] * keep;
    p[1] = colour.g * a + p[1] * keep;
    p[2] = colour.b * a + p[2] * keep;
  }

  // Premultiplied channels of pixel (x, y); transparent outside.
  const float* at(int x, int y) const { return &px_[(static_cast<std::size_t>(y) * w_ + x) * 4]; }
  float* at(int x, int y) { return &px_[(static_cast<std::size_t>(y) * w_ + x) * 4]; }

  // Draws `src` scaled into the rectangle (x, y, w, h), averaging the source
  // area under each pixel so large pictures shrink without shimmer.
  void draw(const Canvas& src, float x, float y, float w, float h, float opacity, bool flip);

  // The rectangle [x, x + w) x [y, y + h) as a new canvas.
  Canvas crop(int x, int y, int w, int h) const;

  // Smallest rectangle holding every pixel with any alpha; false when empty.
  bool inkBounds(int& x0, int& y0, int& x1, int& y1) const;

  // Writes an 8-bit RGBA PNG through a temporary file.
  void savePng(const std::filesystem::path& path) const;

 private:
  int w_ = 0, h_ = 0;
  std::vector<float> px_;
};

}  // namespace tools
