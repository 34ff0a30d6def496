/*
 * Computes an image's colour and the area its sprite covers.
 */
#include "engine/ui/image.h"

#include <algorithm>

#include "engine/core/bounds.h"
#include "engine/ui/rect_transform.h"

namespace engine {

Color Image::drawColor() const { return color * materialColor * tint; }

float Image::clampedFill() const { return std::clamp(fillAmount, 0.f, 1.f); }

Rect Image::drawnRect() const {
  auto* rt = rectTransform();
  if (!rt) return {};
  Rect r = rt->rect();
  if (preserveAspect && sprite && sprite->rect.width > 0 && sprite->rect.height > 0 && r.width > 0 && r.height > 0) {
    float aspect = sprite->rect.width / sprite->rect.height;
    float w = r.width, h = r.height;
    // A 200 x 100 sprite in a 100 x 100 rectangle keeps the width and gets height 50.
    if (w / h > aspect)
      w = h * aspect;
    else
      h = w / aspect;
    // Keep the picture where the pivot puts it inside the rectangle.
    r = {r.x + (r.width - w) * rt->pivot.x, r.y + (r.height - h) * rt->pivot.y, w, h};
  }
  // Applied after the aspect fit, so the fill is a share of the fitted picture, not of the
  // rectangle.
  r.width *= clampedFill();
  return r;
}

}  // namespace engine
