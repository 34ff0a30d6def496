/*
 * Decides which colour family a picture stands for and draws the badge that marks it.
 * colourShownBy() goes by the sprite's name and turns to colourFamilyOf() when a white sprite has
 * been tinted. drawColourBadge() then takes the family and the picture's corners, sizes the badge,
 * and lets mark() add the sign. No state is kept between calls.
 */
#include "screens/colour_patterns.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/bounds.h"
#include "screens/palette.h"

namespace screens {

namespace {

// The sprites that are a colour, and the name each colour word has in them.
constexpr std::array kColourSprites{"swatch_", "blob_", "colorpic_"};

struct Named {
  const char* word;
  ColourFamily family;
};
// Both spellings of grey lead to one family. A word that is not listed gives no badge.
constexpr std::array kNames{
    Named{"red", ColourFamily::Red},       Named{"orange", ColourFamily::Orange}, Named{"yellow", ColourFamily::Yellow},
    Named{"green", ColourFamily::Green},   Named{"blue", ColourFamily::Blue},     Named{"purple", ColourFamily::Purple},
    Named{"pink", ColourFamily::Pink},     Named{"brown", ColourFamily::Brown},   Named{"black", ColourFamily::Black},
    Named{"white", ColourFamily::White},   Named{"grey", ColourFamily::Grey},     Named{"gray", ColourFamily::Grey},
};

// Leaves a little room for rounding, so a tint of 0.99 still counts as white.
bool isWhite(engine::Color c) { return c.r > 0.98f && c.g > 0.98f && c.b > 0.98f; }

// The mark in a badge of diameter d at `centre`, in the badge's ink.
void mark(platform::Painter& p, ColourFamily f, engine::Vec2 centre, float d, engine::Color ink) {
  const float u = d / 10;  // a tenth of the badge
  // Offsets and sizes are in tenths of the badge, with y growing upward: yellow's dot at 1.9 sits
  // above its other two.
  auto dot = [&](float dx, float dy, float size) { p.dot({centre.x + dx * u, centre.y + dy * u}, size * u, ink); };
  auto bar = [&](float dx, float dy, float w, float h) {
    p.rect({centre.x + (dx - w / 2) * u, centre.y + (dy - h / 2) * u, w * u, h * u}, ink);
  };
  switch (f) {
    case ColourFamily::Red: dot(0, 0, 4.4f); break;
    case ColourFamily::Orange: dot(-2, 0, 3.4f), dot(2, 0, 3.4f); break;
    case ColourFamily::Yellow: dot(0, 1.9f, 3), dot(-2, -1.5f, 3), dot(2, -1.5f, 3); break;
    case ColourFamily::Grey: dot(-1.7f, 1.7f, 2.8f), dot(1.7f, 1.7f, 2.8f), dot(-1.7f, -1.7f, 2.8f), dot(1.7f, -1.7f, 2.8f); break;
    case ColourFamily::Green: bar(0, 0, 6.4f, 1.8f); break;
    case ColourFamily::Pink: bar(0, 1.4f, 6.4f, 1.6f), bar(0, -1.4f, 6.4f, 1.6f); break;
    case ColourFamily::Blue: bar(0, 0, 1.8f, 6.4f); break;
    case ColourFamily::Purple: bar(0, 0, 6.4f, 1.7f), bar(0, 0, 1.7f, 6.4f); break;
    case ColourFamily::Brown: bar(0, 0, 5.6f, 5.6f); break;
    // The cream dot covers the middle of the ink one and leaves a ring.
    case ColourFamily::White: dot(0, 0, 6.2f), p.dot(centre, 4.2f * u, palette::kCream); break;
    case ColourFamily::Black: break;  // the badge itself is dark, with a light dot (drawBadge)
  }
}

}  // namespace

ColourFamily colourFamilyOf(engine::Color c) {
  const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
  const float saturation = hi > 0 ? (hi - lo) / hi : 0;
  // The order matters: dark colours go first, as their hue says little, then the pale ones. What
  // remains has a saturation of at least 0.2, so span is above zero when the hue is divided by it.
  if (hi < 0.3f) return ColourFamily::Black;
  if (saturation < 0.2f) return hi > 0.85f ? ColourFamily::White : ColourFamily::Grey;
  float hue = 0;
  const float span = hi - lo;
  // Adding 6 before fmod keeps the hue from going negative: (1, 0, 0.1) gives 354 degrees, which
  // is red, and not -6.
  if (hi == c.r) hue = 60 * std::fmod((c.g - c.b) / span + 6, 6.f);
  else if (hi == c.g) hue = 60 * ((c.b - c.r) / span + 2);
  else hue = 60 * ((c.r - c.g) / span + 4);
  if (hue < 10 || hue >= 350) return ColourFamily::Red;
  // Brown is dark orange: (0.5, 0.3, 0.1) and (1, 0.6, 0.2) both have hue 30, but the first has a
  // highest channel below 0.75.
  if (hue < 38) return hi < 0.75f ? ColourFamily::Brown : ColourFamily::Orange;
  if (hue < 70) return ColourFamily::Yellow;
  if (hue < 170) return ColourFamily::Green;
  if (hue < 255) return ColourFamily::Blue;
  if (hue < 300) return ColourFamily::Purple;
  return ColourFamily::Pink;
}

std::optional<ColourFamily> colourShownBy(const engine::Image& image) {
  if (!image.sprite) return std::nullopt;
  const std::string& name = image.sprite->name;
  for (const char* prefix : kColourSprites) {
    if (name.rfind(prefix, 0) != 0) continue;
    const std::string word = name.substr(std::string(prefix).size());
    const engine::Color tint = image.color * image.materialColor;
    // A tinted "blob_white" is judged by its tint. Left untinted it falls through to the table and
    // is White, and "blob_red" is Red whatever its tint.
    if (word == "white" && !isWhite(tint)) return colourFamilyOf(tint);
    for (const Named& n : kNames)
      if (word == n.word) return n.family;
  }
  return std::nullopt;
}

void drawColourBadge(platform::Painter& p, ColourFamily family, const platform::Corners& corners, float alpha) {
  // The box around the four corners, so a turned picture also gets its badge at the box's top
  // right.
  float left = corners[0].x, right = left, bottom = corners[0].y, top = bottom;
  for (const engine::Vec2& c : corners) {
    left = std::min(left, c.x), right = std::max(right, c.x);
    bottom = std::min(bottom, c.y), top = std::max(top, c.y);
  }
  // Small on a big picture too: at most what it is on a swatch of the paint box.
  const float d = std::min(0.36f * std::min(right - left, top - bottom), 44.f * static_cast<float>(p.height()) / 720.f);
  // On a 720-pixel screen a 100 by 80 swatch gets 28.8 and a 400 by 300 picture stops at 44. Below
  // 4 pixels a mark could not be read.
  if (d < 4 || alpha <= 0) return;
  // The rim reaches 0.54 d from the centre, so an inset of 0.55 d keeps it within the box.
  const engine::Vec2 centre{right - d * 0.55f, top - d * 0.55f};
  const bool dark = family == ColourFamily::Black;
  const engine::Color rim{palette::kInk.r, palette::kInk.g, palette::kInk.b, alpha};
  const engine::Color face = dark ? rim : engine::Color{palette::kCream.r, palette::kCream.g, palette::kCream.b, alpha};
  p.dot(centre, d * 1.08f, rim);
  p.dot(centre, d, face);
  if (dark) p.dot(centre, d * 0.45f, {palette::kCream.r, palette::kCream.g, palette::kCream.b, alpha});
  else mark(p, family, centre, d, rim);
}

}  // namespace screens
