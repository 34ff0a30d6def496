#pragma once
// The direction in which a slider or scrollbar grows, and where a screen
// point lies along it.
#include <algorithm>

#include "engine/scene/enum_field.h"
#include "engine/core/math.h"

namespace engine {

enum class UiDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

template <>
struct EnumNames<UiDirection> {
  static constexpr bool defined = true;
  static constexpr const char* typeName = "direction";
  static constexpr std::array<const char*, 4> names{"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"};
};

inline bool isVertical(UiDirection d) { return d == UiDirection::BottomToTop || d == UiDirection::TopToBottom; }
inline bool isReversed(UiDirection d) { return d == UiDirection::RightToLeft || d == UiDirection::TopToBottom; }

// 0 at the start of `r` in direction d, 1 at its end, clamped.
inline float fractionAlong(UiDirection d, Rect r, Vec2 p) {
  float len = isVertical(d) ? r.height : r.width;
  if (len <= 0) return 0;
  float t = isVertical(d) ? (p.y - r.y) / len : (p.x - r.x) / len;
  t = std::clamp(t, 0.f, 1.f);
  return isReversed(d) ? 1 - t : t;
}

// Movement `delta` (screen pixels) as a signed length along direction d.
inline float lengthAlong(UiDirection d, Vec2 delta) {
  float v = isVertical(d) ? delta.y : delta.x;
  return isReversed(d) ? -v : v;
}

inline float lengthOf(UiDirection d, Rect r) { return isVertical(d) ? r.height : r.width; }

}  // namespace engine
