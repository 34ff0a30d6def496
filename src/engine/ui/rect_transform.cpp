/*
 * Converts between anchored positions and sizes and the local position stored in the transform.
 * Sizes are derived on demand by walking up through the parents, to a root canvas if there is one.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/bounds.h"
#include "engine/ui/canvas.h"
#include "engine/core/scene_object.h"

namespace engine {

namespace {
Vec2 mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
}  // namespace

void RectTransform::awake() {
  if (!initialPosition_.value) return;
  Vec2 p = *initialPosition_.value;
  // Cleared so that the stored position is applied once and a later awake keeps the current one.
  initialPosition_.value.reset();
  setAnchoredPosition(p);
}

std::optional<RectFrame> RectTransform::frameOf(const SceneObject& o) {
  // A root canvas takes precedence over a rectangle on the same object, because its size comes
  // from the screen.
  if (auto* canvas = o.getComponent<Canvas>(); canvas && canvas->isRoot()) return RectFrame{canvas->size(), {0.5f, 0.5f}};
  if (auto* rt = o.getComponent<RectTransform>()) return RectFrame{rt->size(), rt->pivot};
  return std::nullopt;
}

RectFrame RectTransform::parentFrame() const {
  SceneObject* parent = object().parentObject();
  if (!parent) return {};
  return frameOf(*parent).value_or(RectFrame{});
}

Vec2 RectTransform::anchorReference(const RectFrame& parent) const {
  // For anchors 0 and 1 and pivot 0.25 the anchor is 0.25; in a parent 200 wide with pivot 0.5 the
  // reference lies at -50.
  Vec2 anchor = anchorMin + mul(anchorMax - anchorMin, pivot);
  return mul(anchor - parent.pivot, parent.size);
}

Vec2 RectTransform::anchoredPosition() const {
  return transform().localPosition().xy() - anchorReference(parentFrame());
}

void RectTransform::setAnchoredPosition(Vec2 p) {
  Vec3 local = transform().localPosition();
  Vec2 xy = anchorReference(parentFrame()) + p;
  transform().setLocalPosition({xy.x, xy.y, local.z});
}

Vec2 RectTransform::size() const {
  if (auto* canvas = object().getComponent<Canvas>(); canvas && canvas->isRoot()) return canvas->size();
  return sizeDelta + mul(anchorMax - anchorMin, parentFrame().size);
}

// Inverts size(): the stretched part comes from the parent, and the rest is stored.
void RectTransform::setSize(Vec2 s) { sizeDelta = s - mul(anchorMax - anchorMin, parentFrame().size); }

Rect RectTransform::rect() const {
  Vec2 s = size();
  return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

Rect RectTransform::worldRect() const { return worldBoundsOf(transform(), rect()); }

Rect RectTransform::screenRect() const { return worldRect(); }

void RectTransform::keepChildrenAnchored(SceneObject& parent, Vec2 pivot, Vec2 oldSize, Vec2 newSize) {
  for (SceneObject* child : parent.children()) {
    auto* rt = child->getComponent<RectTransform>();
    if (!rt) continue;
    // A child at 90, anchored to the right edge of a centred parent 200 wide, has offset -10; at
    // width 300 it moves to 140.
    Vec2 anchored = rt->transform().localPosition().xy() - rt->anchorReference({oldSize, pivot});
    Vec3 local = rt->transform().localPosition();
    Vec2 xy = rt->anchorReference({newSize, pivot}) + anchored;
    rt->transform().setLocalPosition({xy.x, xy.y, local.z});
    Vec2 stretch = rt->anchorMax - rt->anchorMin;
    Vec2 childOld = rt->sizeDelta + mul(stretch, oldSize), childNew = rt->sizeDelta + mul(stretch, newSize);
    // Descendants need moving only if this child's own size changed, which takes stretched
    // anchors.
    if (!(childOld == childNew)) keepChildrenAnchored(*child, rt->pivot, childOld, childNew);
  }
}

}  // namespace engine
