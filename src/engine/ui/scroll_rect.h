#pragma once
// A scroll view: a finger drags the content rectangle inside the viewport;
// after release the content glides on (inertia) and is pulled back inside
// the viewport (elastic) or held there (clamped). Scrollbars follow the
// content and move it when they are set. Everything under the viewport is
// drawn and touched only inside the viewport's rectangle.
#include <optional>

#include "engine/core/component.h"
#include "engine/scene/enum_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/scene/reflect.h"
#include "engine/ui/scrollbar.h"

namespace engine {

enum class MovementType { Unrestricted, Elastic, Clamped };

template <>
struct EnumNames<MovementType> {
  static constexpr bool defined = true;
  static constexpr const char* typeName = "movement type";
  static constexpr std::array<const char*, 3> names{"Unrestricted", "Elastic", "Clamped"};
};

class ScrollRect : public Component {
 public:
  static void reflect(ClassBuilder<ScrollRect>& c) {
    c.field("content", &ScrollRect::content)
        .field("viewport", &ScrollRect::viewport)
        .field("horizontal", &ScrollRect::horizontal)
        .field("vertical", &ScrollRect::vertical)
        .field("movementType", &ScrollRect::movementType)
        .field("elasticity", &ScrollRect::elasticity)
        .field("inertia", &ScrollRect::inertia)
        .field("decelerationRate", &ScrollRect::decelerationRate)
        .field("horizontalScrollbar", &ScrollRect::horizontalScrollbar)
        .field("verticalScrollbar", &ScrollRect::verticalScrollbar)
        .field("onValueChanged", &ScrollRect::onValueChanged);
  }

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // empty: this object's own rectangle
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  // Seconds the elastic pull-back takes, roughly.
  float elasticity = 0.1f;
  bool inertia = true;
  // Share of the speed kept after one second of gliding.
  float decelerationRate = 0.135f;
  Ref<Scrollbar> horizontalScrollbar;
  Ref<Scrollbar> verticalScrollbar;
  // Runs in the frames in which the content moved.
  Callbacks onValueChanged;

  // 0 with the content's left (bottom) edge at the viewport's, 1 with its
  // right (top) edge at the viewport's.
  float horizontalNormalizedPosition() const { return normalizedPosition(0); }
  void setHorizontalNormalizedPosition(float v) { setNormalizedPosition(v, 0); }
  float verticalNormalizedPosition() const { return normalizedPosition(1); }
  void setVerticalNormalizedPosition(float v) { setNormalizedPosition(v, 1); }
  float normalizedPosition(int axis) const;
  void setNormalizedPosition(float v, int axis);

  // Content speed in viewport units per second.
  Vec2 velocity() const { return velocity_; }
  void setVelocity(Vec2 v) { velocity_ = v; }
  void stopMovement() { velocity_ = {}; }
  bool dragging() const { return dragging_; }
  // The viewport's rectangle, or this object's.
  RectTransform* viewRect() const;

  unsigned uiHandlers() const override { return TakesDrag; }
  void onBeginDrag(const PointerEventData& e) override;
  void onDrag(const PointerEventData& e) override;
  void onEndDrag(const PointerEventData& e) override;
  void onEnable() override;
  void onDisable() override;
  void update() override;

 private:
  struct Bounds {
    Vec2 min, max;
    Vec2 size() const { return max - min; }
  };
  Bounds viewBounds() const;
  Bounds contentBounds() const;
  Vec2 contentPosition() const;
  void setContentPosition(Vec2 p, bool syncBars = true);
  Vec2 calculateOffset(Vec2 delta) const;
  Vec2 viewPoint(Vec2 screen) const;
  void linkScrollbars();
  void unlinkScrollbars();
  void syncScrollbars();

  bool dragging_ = false;
  Vec2 velocity_{};
  Vec2 pointerStart_{};
  Vec2 contentStart_{};
  std::optional<Vec2> previousPosition_;
  Ref<Scrollbar> linked_[2];
};

}  // namespace engine
