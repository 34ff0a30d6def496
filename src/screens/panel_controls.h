#pragma once
// What the grown-ups' screens share: a button drawn as a labelled rectangle,
// and a tap that began and ended on a rectangle.
#include <string>

#include "engine/core/math.h"
#include "platform/painter.h"
#include "screens/palette.h"

namespace screens {

inline void button(platform::Painter& p, engine::Rect r, engine::Color fill, const std::string& text, float size) {
  if (r.width <= 0) return;
  p.rect(r, fill);
  p.label(text, size, r, engine::TextAlignment::MiddleCenter, palette::kInk);
}

inline bool tappedOn(const engine::Rect& r, engine::Vec2 from, engine::Vec2 to) {
  return r.width > 0 && r.contains(from) && r.contains(to);
}

}  // namespace screens
