/*
 * Small rectangle and colour helpers: world bounds of a transformed rectangle, the overlap of two
 * rectangles, and a channel-by-channel colour product.
 */
#pragma once
#include <algorithm>

#include "engine/core/math.h"
#include "engine/core/scene_object.h"

namespace engine {

// Axis-aligned world bounds of a rectangle given in a transform's local units.
inline Rect worldBoundsOf(const Transform& t, Rect local) {
  // All four corners are needed, since under rotation any of them can be the extreme one.
  Vec3 c[4] = {t.transformPoint({local.x, local.y, 0}), t.transformPoint({local.x + local.width, local.y, 0}),
               t.transformPoint({local.x, local.y + local.height, 0}),
               t.transformPoint({local.x + local.width, local.y + local.height, 0})};
  float x0 = c[0].x, x1 = x0, y0 = c[0].y, y1 = y0;
  for (const Vec3& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

inline Rect intersect(Rect a, Rect b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  // Clamped so that rectangles apart give zero size, not a negative one: x spans 0 to 2 and 5 to 6
  // yield x 5, width 0.
  return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

inline Color operator*(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace engine
