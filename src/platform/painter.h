#pragma once
// Drawing our own screens (src/screens) on any platform: rectangles, quads
// with a picture, soft dots, clipping and one-line or multi-line labels, in
// screen pixels with the origin at the bottom left of the game's area.
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/math.h"
#include "engine/render/text_layout.h"
#include "engine/storage/assets.h"

namespace platform {

// Texture coordinates with v = 0 at the bottom, like the runtime's pixels.
struct Uv {
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

// Corners in order bottom left, bottom right, top right, top left.
using Corners = std::array<engine::Vec2, 4>;
inline Corners cornersOf(engine::Rect r) {
  return {engine::Vec2{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
}

class Painter {
 public:
  virtual ~Painter() = default;

  // The drawing area in pixels.
  virtual int width() const = 0;
  virtual int height() const = 0;

  virtual void rect(engine::Rect r, engine::Color color) = 0;
  // `texture` over the quad, tinted by `color`. False, with nothing drawn,
  // when the platform cannot make the texture.
  virtual bool picture(const Corners& corners, const std::shared_ptr<engine::Texture>& texture, Uv uv,
                       engine::Color color) = 0;
  // A soft round dot (particles, spinner, bullets) centred at `centre`.
  virtual void dot(engine::Vec2 centre, float diameter, engine::Color color) = 0;
  // Everything drawn from now on is cut to `screenRect`; none: the whole area.
  virtual void clip(std::optional<engine::Rect> screenRect) = 0;
  // Plain text in screen pixels, laid out as the runtime's texts are.
  virtual void label(const std::string& plain, float pixelSize, engine::Rect screenRect,
                     engine::TextAlignment alignment, engine::Color color) = 0;
};

}  // namespace platform
