#pragma once
// A picture a camera or an image effect draws into: an off-screen render
// target of whole pixels, or a rectangle of the screen. The pixels live in
// the render device (render_device.h); this is the runtime's handle.
#include <cstdint>

#include "engine/core/math.h"

namespace engine {

class RenderImage {
 public:
  // An off-screen target; sizes below 1 pixel are raised to 1.
  RenderImage(int width, int height, int depthBits);
  // The part `area` (runtime screen pixels, origin bottom left) of the screen.
  static RenderImage screenArea(Rect area);

  int width() const { return width_; }
  int height() const { return height_; }
  // Bits of depth buffer asked for; kept for the record, see render_device.h.
  int depthBits() const { return depthBits_; }
  bool isScreen() const { return screen_; }
  Rect screenRect() const { return area_; }
  // Unique for the life of the process, so a freed target is never mistaken for a new one.
  std::uint64_t serial() const { return serial_; }

  // The device's own resource for this target (a texture); null until created.
  void* native = nullptr;

 private:
  RenderImage() = default;
  int width_ = 1, height_ = 1, depthBits_ = 0;
  bool screen_ = false;
  Rect area_{};
  std::uint64_t serial_ = 0;
};

}  // namespace engine
