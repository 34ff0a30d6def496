/*
 * Keeps the bar's value and handle size within 0..1 and turns handle drags into values. Drags go
 * through setValue(), which tells the listeners and then the follower; the follower answers
 * through setValueFromFollower(), which does not call it back, so the two cannot loop.
 */
#include "engine/ui/scrollbar.h"

#include <algorithm>

#include "engine/ui/rect_transform.h"

namespace engine {

float Scrollbar::value() const { return std::clamp(value_, 0.f, 1.f); }
float Scrollbar::size() const { return std::clamp(size_, 0.f, 1.f); }
void Scrollbar::setSize(float s) { size_ = std::clamp(s, 0.f, 1.f); }

bool Scrollbar::store(float v) {
  // Compares clamped values, so an out-of-range value loaded from a scene does not count as a
  // change by itself.
  float before = value();
  value_ = std::clamp(v, 0.f, 1.f);
  return value_ != before;
}

void Scrollbar::setValue(float v) {
  if (!store(v)) return;
  onValueChanged.invoke();
  if (follower_ && followerLife_.alive()) follower_(value());
}

void Scrollbar::setValueFromFollower(float v) {
  if (store(v)) onValueChanged.invoke();
}

void Scrollbar::setFollower(const Lifetimed& owner, std::function<void(float)> onChange) {
  followerLife_ = owner.lifeToken();
  follower_ = std::move(onChange);
}

void Scrollbar::clearFollower(const Lifetimed& owner) {
  // A former follower must not cut off the one that replaced it.
  if (followerLife_ != owner.lifeToken()) return;
  followerLife_ = {};
  follower_ = nullptr;
}

void Scrollbar::onBeginDrag(const PointerEventData&) { dragStartValue_ = value(); }

void Scrollbar::onDrag(const PointerEventData& e) {
  auto* rt = getComponent<RectTransform>();
  if (!interactable || !rt) return;
  // The handle travels the bar's length minus its own.
  float travel = lengthOf(direction, rt->screenRect()) * (1 - size());
  if (travel <= 0) return;
  // A bar 200 long with size 0.2 leaves 160 of travel, so 40 pixels from the press add 0.25 to the
  // starting value.
  setValue(dragStartValue_ + lengthAlong(direction, e.position - e.pressPosition) / travel);
}

}  // namespace engine
