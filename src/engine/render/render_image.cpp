/*
 * Builds off-screen and screen images, both numbered from one atomic counter whose first value is
 * 1, leaving 0 free to mean no image.
 */
#include "engine/render/render_image.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine {

namespace {
std::uint64_t nextSerial() {
  static std::atomic<std::uint64_t> serial{0};
  return ++serial;
}
}  // namespace

RenderImage::RenderImage(int width, int height, int depthBits)
    : width_(std::max(1, width)), height_(std::max(1, height)), depthBits_(depthBits), serial_(nextSerial()) {}

RenderImage RenderImage::screenArea(Rect area) {
  RenderImage r;
  r.screen_ = true;
  r.area_ = area;
  // Rounds to whole pixels, 639.6 to 640, while area_ keeps the exact rectangle.
  r.width_ = std::max(1, static_cast<int>(std::lround(area.width)));
  r.height_ = std::max(1, static_cast<int>(std::lround(area.height)));
  r.serial_ = nextSerial();
  return r;
}

}  // namespace engine
