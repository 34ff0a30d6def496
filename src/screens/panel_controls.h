#pragma once
// What the grown-ups' screens share: a button drawn as a labelled rectangle,
// a raised key, and a tap that began and ended on a rectangle.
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

// A key of the gate's kind: raised on a soft shadow, its text at `size`.
inline void raisedKey(platform::Painter& p, engine::Rect r, engine::Color fill, const std::string& text, float size) {
  p.rect({r.x + 4 * size / 44, r.y - 6 * size / 44, r.width, r.height}, {palette::kInk.r, palette::kInk.g, palette::kInk.b, 0.25f});
  p.rect(r, fill);
  p.label(text, size, r, engine::TextAlignment::MiddleCenter, palette::kInk);
}

inline bool tappedOn(const engine::Rect& r, engine::Vec2 from, engine::Vec2 to) {
  return r.width > 0 && r.contains(from) && r.contains(to);
}

}  // namespace screens
