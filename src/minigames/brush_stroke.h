#pragma once
// The brush rule shared by the scratch eraser and the painting canvas: each
// frame of a stroke covers a capsule of a radius about the segment from the
// previous point to the current one, so a fast finger leaves a continuous
// band; a segment of length 0 (the first frame, or a finger held still)
// covers the disc at the point.
//
// Pixels are in texture coordinates (row 0 at the bottom). The pixel box of
// a step runs from min - radius up to but not including max + radius on each
// axis, clipped to the picture, and a pixel of the box is covered when its
// squared distance to the segment is at most radius squared. Everything is
// computed in 64 bits and doubles, so no radius or point can overflow.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "engine/storage/assets.h"

namespace minigames {

struct PixelPoint {
  int x = 0;
  int y = 0;
  constexpr bool operator==(const PixelPoint&) const = default;
};

// The texture pixel under a world point inside `bounds` (the collider's
// world box) of a width x height picture, truncated towards zero; nullopt
// when the box has no usable size. Far outside points are held at +-2^30.
std::optional<PixelPoint> pixelUnder(engine::Vec2 point, engine::Rect bounds, int width, int height);

// Whether the sprite shows the whole of its texture, as the pixel mapping
// through a collider's box assumes (true without a texture).
bool showsWholeTexture(const engine::Sprite& sprite);

struct BrushStep {
  PixelPoint from;  // the previous point of the stroke (== to on its first frame)
  PixelPoint to;
  std::int64_t radius = 0;
};

// The step's pixel box clipped to a width x height picture; empty for a
// negative radius or a box wholly outside.
engine::PixelRect brushBox(const BrushStep& step, int width, int height);

// A conservative range [first, last] of x that can hold covered pixels of
// row y; empty (first > last) when the row holds none.
void brushRowReach(const BrushStep& step, int y, double& first, double& last);

// Whether pixel (x, y) is covered by the step.
bool brushCovers(const BrushStep& step, std::int64_t x, std::int64_t y);

// Calls paint(y, x0, x1) for every run of covered pixels [x0, x1) of row y
// inside the box; returns the box (for the texture's changed area).
template <class Paint>
engine::PixelRect paintBrush(const BrushStep& step, int width, int height, Paint&& paint) {
  engine::PixelRect box = brushBox(step, width, height);
  for (int y = box.y; y < box.y + box.height; ++y) {
    double reachFirst, reachLast;
    brushRowReach(step, y, reachFirst, reachLast);
    if (reachFirst > reachLast) continue;
    // The reach is the row's exact span up to rounding: pixels two or more
    // inside it are covered, and the exact test decides the few near its ends.
    int x0 = box.x, x1 = box.x + box.width;
    int lo = static_cast<int>(std::clamp(std::floor(reachFirst) - 2, double(x0), double(x1)));
    int hi = static_cast<int>(std::clamp(std::ceil(reachLast) + 3, double(x0), double(x1)));
    int inner0 = static_cast<int>(std::clamp(std::ceil(reachFirst) + 2, double(x0), double(x1)));
    int inner1 = static_cast<int>(std::clamp(std::floor(reachLast) - 2, double(x0) - 1, double(x1) - 1));
    int run = -1;
    for (int x = lo; x < hi; ++x) {
      if (x >= inner0 && x <= inner1) {
        if (run < 0) run = x;
        x = inner1;
        continue;
      }
      bool in = brushCovers(step, x, y);
      if (in && run < 0) run = x;
      if (!in && run >= 0) {
        paint(y, run, x);
        run = -1;
      }
    }
    if (run >= 0) paint(y, run, hi);
  }
  return box;
}

}  // namespace minigames
