#pragma once
// A small 5 by 7 pixel font for the progress picture, which is drawn without
// the window's font renderer: capitals, digits and a few signs (those of a child's name among them). Lower-case
// letters draw as capitals; anything else draws as a gap.
#include <string_view>

#include "engine/core/math.h"
#include "engine/storage/assets.h"

namespace progress {

inline constexpr int kGlyphWidth = 5;
inline constexpr int kGlyphHeight = 7;

// Draws `text` with its top-left corner at (x, top), y counted from the
// picture's top, each font pixel a square of `scale` pixels.
void drawText(engine::Texture& picture, std::string_view text, int x, int top, int scale, engine::Color32 colour);
// The width `text` takes at `scale`.
int textWidth(std::string_view text, int scale);

}  // namespace progress
