/*
 * Fits a UI tree to the screen by placing and scaling the root canvas object. The scale factor
 * yields the size in canvas units, and a change of that size is passed down to the anchored
 * children.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/rect_transform.h"
#include "engine/core/runtime.h"

namespace engine {

float Canvas::scaleFactor() const {
  float w = static_cast<float>(runtime().screenWidth()), h = static_cast<float>(runtime().screenHeight());
  // A missing reference or screen size would break the logarithms, so the scale is then neutral.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || w <= 0 || h <= 0) return 1;
  // Blending the logarithms keeps the result fair for aspect ratios on both
  // sides of the reference: doubling width and halving height cancel out.
  float match = std::clamp(matchWidthOrHeight, 0.f, 1.f);
  float logW = std::log2(w / referenceResolution.x), logH = std::log2(h / referenceResolution.y);
  // At twice the reference width, the same height and match 0.5 this gives the square root of 2,
  // about 1.41.
  return std::exp2(lerp(logW, logH, match));
}

Vec2 Canvas::size() const {
  float s = scaleFactor();
  return {static_cast<float>(runtime().screenWidth()) / s, static_cast<float>(runtime().screenHeight()) / s};
}

bool Canvas::isRoot() const {
  for (SceneObject* o = object().parentObject(); o; o = o->parentObject())
    if (o->getComponent<Canvas>()) return false;
  return true;
}

void Canvas::refresh() {
  if (!isRoot()) return;
  float s = scaleFactor();
  Transform& t = transform();
  Vec3 centre{static_cast<float>(runtime().screenWidth()) / 2.f, static_cast<float>(runtime().screenHeight()) / 2.f, t.position().z};
  // Written only on a difference, since this runs every frame.
  if (!(t.position() == centre)) t.setPosition(centre);
  Vec3 scale{s, s, 1};
  if (!(t.localScale() == scale)) t.setLocalScale(scale);
  Vec2 now = size();
  // The first refresh has no earlier size to compare with, so the children stay as placed.
  if (placedSize_ && !(*placedSize_ == now)) RectTransform::keepChildrenAnchored(object(), {0.5f, 0.5f}, *placedSize_, now);
  placedSize_ = now;
}

void Canvas::refreshAll(Runtime& runtime) {
  for (Canvas* c : runtime.findComponents<Canvas>())
    if (c->isActiveAndEnabled()) c->refresh();
}

}  // namespace engine
