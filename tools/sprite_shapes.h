#pragma once
// Shapes as signed distance fields: negative inside, positive outside, in
// pixels. Fill, outline and soft edges all come from the one distance, and
// anti-aliasing is the distance clamped to a pixel.
#include <vector>

#include "sprite_book.h"

namespace tools {

class ShapeField {
 public:
  explicit ShapeField(const Layer& layer);

  // Distance from the point (in sprite pixels) to the shape's edge.
  float distance(Point p) const;

  // Pixel rectangle that holds everything the layer can paint.
  void bounds(float& x0, float& y0, float& x1, float& y1) const;

  // 0 at the top of the shape, 1 at its bottom (for vertical gradients).
  float gradientAt(Point p) const;

 private:
  Point toLocal(Point p) const;
  float localDistance(Point q) const;

  const Layer& layer_;
  Point pivot_;
  Point half_;                   // half extent of the shape's box
  float cosA_ = 1, sinA_ = 0;
  std::vector<Point> polygon_;   // local vertices of polygon-based shapes
};

}  // namespace tools
