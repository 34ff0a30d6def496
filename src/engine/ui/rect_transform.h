#pragma once
// Placement of a UI element inside its parent's rectangle. The object's
// Transform local position stays the one truth; the anchored position (the
// pivot's offset from the anchor reference point) is derived from it:
//   localPosition = (anchorMin + (anchorMax - anchorMin) * pivot - parentPivot) * parentSize
//                   + anchoredPosition
// The parent rectangle is the parent's RectTransform, or the screen-sized
// rectangle of a root Canvas; without either it is empty at the origin.
#include <optional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/scene/reflect.h"

namespace engine {

// Scene files may give "anchoredPosition"; it is applied once, on creation,
// when the parent rectangle is known.
struct InitialAnchoredPosition {
  std::optional<Vec2> value;
};

template <>
struct FieldCodec<InitialAnchoredPosition> : PlainCodec<InitialAnchoredPosition> {
  static const char* typeName() { return "vector2"; }
  static void load(const Json& j, InitialAnchoredPosition& v, LoadContext& ctx, const std::string& key) {
    Vec2 p;
    FieldCodec<Vec2>::load(j, p, ctx, key);
    v.value = p;
  }
  static Json save(const InitialAnchoredPosition& v) { return v.value ? FieldCodec<Vec2>::save(*v.value) : Json(); }
};

// A rectangle's size and pivot, as its children see it.
struct RectFrame {
  Vec2 size{};
  Vec2 pivot{};
};

class RectTransform : public Component {
 public:
  static void reflect(ClassBuilder<RectTransform>& c) {
    c.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("sizeDelta", &RectTransform::sizeDelta)
        .field("anchoredPosition", &RectTransform::initialPosition_);
  }

  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  // Size minus the part the anchors stretch over the parent.
  Vec2 sizeDelta{100, 100};

  void awake() override;

  Vec2 anchoredPosition() const;
  void setAnchoredPosition(Vec2 p);
  // Size in local units: sizeDelta plus the stretch between the anchors.
  Vec2 size() const;
  // Sets sizeDelta so that size() becomes `s` under the current anchors.
  void setSize(Vec2 s);
  // In local units, the pivot at the origin.
  Rect rect() const;
  // Axis-aligned bounds in world units, lossy scale and rotation included.
  Rect worldRect() const;
  // Under a root Canvas world units are screen pixels, so this equals worldRect().
  Rect screenRect() const;

  RectFrame parentFrame() const;
  // The frame an object offers its RectTransform children, if any.
  static std::optional<RectFrame> frameOf(const SceneObject& object);
  // Keeps the anchored positions of the RectTransform children of `parent`
  // (and of theirs, when their size follows) while the parent's size goes
  // from oldSize to newSize.
  static void keepChildrenAnchored(SceneObject& parent, Vec2 pivot, Vec2 oldSize, Vec2 newSize);

 private:
  Vec2 anchorReference(const RectFrame& parent) const;
  InitialAnchoredPosition initialPosition_;
};

}  // namespace engine
