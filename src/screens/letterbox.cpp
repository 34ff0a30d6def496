/*
 * Fits the drawing area into the window and converts between the two coordinate systems. The box
 * from fitLetterbox() is what toScreen() and inside() measure against, and canvasAspect() supplies
 * proportions from the scene.
 */
#include "screens/letterbox.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/canvas.h"
#include "engine/core/runtime.h"

namespace screens {

Letterbox fitLetterbox(int outputWidth, int outputHeight, float aspect) {
  outputWidth = std::max(1, outputWidth);
  outputHeight = std::max(1, outputHeight);
  // Written as a negation so that NaN is caught too; the box then fills the whole output.
  if (!(aspect > 0) || !std::isfinite(aspect)) aspect = static_cast<float>(outputWidth) / static_cast<float>(outputHeight);
  Letterbox box;
  // A 1920 x 1200 output at 16:9 is too tall, so the width stays 1920, the height becomes 1080 and
  // y is 60.
  if (static_cast<float>(outputWidth) / static_cast<float>(outputHeight) > aspect) {
    box.height = outputHeight;
    box.width = std::clamp(static_cast<int>(std::lround(static_cast<float>(outputHeight) * aspect)), 1, outputWidth);
  } else {
    box.width = outputWidth;
    box.height = std::clamp(static_cast<int>(std::lround(static_cast<float>(outputWidth) / aspect)), 1, outputHeight);
  }
  box.x = (outputWidth - box.width) / 2;
  box.y = (outputHeight - box.height) / 2;
  return box;
}

engine::Vec2 toScreen(const Letterbox& box, float outputX, float outputY) {
  float x = std::clamp(outputX - static_cast<float>(box.x), 0.f, static_cast<float>(box.width));
  // Output y grows downwards and screen y upwards, so the distance is taken from the box's bottom
  // edge.
  float y = std::clamp(static_cast<float>(box.y + box.height) - outputY, 0.f, static_cast<float>(box.height));
  return {x, y};
}

bool inside(const Letterbox& box, float outputX, float outputY) {
  const auto x = static_cast<float>(box.x), y = static_cast<float>(box.y);
  return outputX >= x && outputX < x + static_cast<float>(box.width) && outputY >= y &&
         outputY < y + static_cast<float>(box.height);
}

float canvasAspect(const engine::Runtime& runtime, float fallback) {
  float aspect = fallback;
  runtime.forEachComponent<engine::Canvas>([&](engine::Canvas& c) {
    // Returning false moves on to the next canvas; a zero reference size is skipped before it can
    // be divided by.
    if (!c.isRoot() || !(c.referenceResolution.x > 0 && c.referenceResolution.y > 0)) return false;
    aspect = c.referenceResolution.x / c.referenceResolution.y;
    return true;
  });
  return aspect;
}

}  // namespace screens
