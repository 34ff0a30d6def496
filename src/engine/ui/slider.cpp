/*
 * Maps a touch along the element's rectangle to a value in the range. Presses and drags both run
 * follow(), which goes through setNormalizedValue() to setValue(), where listeners are told only
 * of a real change.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/rect_transform.h"

namespace engine {

float Slider::clampToRange(float v) const {
  // minValue may exceed maxValue, but std::clamp needs its bounds in order.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

float Slider::value() const { return clampToRange(value_); }

void Slider::setValue(float v) {
  float before = value();
  value_ = clampToRange(v);
  if (value_ != before) onValueChanged.invoke();
}

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0;
  // Works for a reversed range too: from 10 to 0, a value of 4 gives -6 / -10 = 0.6.
  return (value() - minValue) / (maxValue - minValue);
}

void Slider::setNormalizedValue(float t) { setValue(lerp(minValue, maxValue, std::clamp(t, 0.f, 1.f))); }

void Slider::follow(const PointerEventData& e) {
  auto* rt = getComponent<RectTransform>();
  if (!interactable || !rt) return;
  setNormalizedValue(fractionAlong(direction, rt->screenRect(), e.position));
}

}  // namespace engine
