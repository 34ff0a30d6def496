/*
 * Fills a region run by run, using two masks with one byte per pixel: lines_ lasts from one fill
 * to the next, while visited_ is cleared for each. Spans still to be searched wait on the stack
 * pending_.
 */
#include "minigames/painting/flood_fill.h"

#include <algorithm>
#include <cstddef>

namespace minigames {

// The weights add up to 1000, so the limit is a brightness of 96 out of 255: grey 95 gives 95000
// and is a line, grey 96 gives 96000 and is not.
bool isLinePixel(engine::Color32 c) { return c.a >= 128 && 299 * c.r + 587 * c.g + 114 * c.b < 1000 * 96; }

void FloodFill::setLines(std::span<const engine::Color32> page, int width, int height) {
  width_ = width;
  height_ = height;
  lines_.resize(page.size());
  for (std::size_t i = 0; i < page.size(); ++i) lines_[i] = isLinePixel(page[i]);
}

engine::PixelRect FloodFill::fill(std::span<engine::Color32> pixels, int w, int h, int x, int y,
                                  engine::Color32 color) {
  if (x < 0 || y < 0 || x >= w || y >= h) return {};
  if (w != width_ || h != height_ || lines_.size() != pixels.size()) setLines(pixels, w, h);
  auto at = [&](int px, int py) { return static_cast<std::size_t>(py) * w + px; };
  auto open = [&](int px, int py) { return !visited_[at(px, py)] && !lines_[at(px, py)]; };
  visited_.assign(static_cast<std::size_t>(w) * h, 0);
  if (!open(x, y)) return {};
  int minX = x, maxX = x, minY = y, maxY = y;
  // Scanline fill: each popped seed grows to its whole run, which is filled
  // and marked, and the rows above and below are searched for new runs.
  pending_.clear();
  pending_.push_back({y, x, x + 1});
  while (!pending_.empty()) {
    Span s = pending_.back();
    pending_.pop_back();
    for (int sx = s.x0; sx < s.x1; ++sx) {
      if (!open(sx, s.y)) continue;
      int a = sx, b = sx + 1;
      while (a > 0 && open(a - 1, s.y)) --a;
      while (b < w && open(b, s.y)) ++b;
      for (int i = a; i < b; ++i) {
        visited_[at(i, s.y)] = 1;
        pixels[at(i, s.y)] = color;
      }
      minX = std::min(minX, a);
      maxX = std::max(maxX, b - 1);
      minY = std::min(minY, s.y);
      maxY = std::max(maxY, s.y);
      if (s.y > 0) pending_.push_back({s.y - 1, a, b});
      if (s.y + 1 < h) pending_.push_back({s.y + 1, a, b});
      // Pixel b is the right edge, a line or already visited, so the loop's own increment may step
      // over it.
      sx = b;
    }
  }
  return {minX, minY, maxX - minX + 1, maxY - minY + 1};
}

}  // namespace minigames
