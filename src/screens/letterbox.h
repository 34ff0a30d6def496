#pragma once
// The part of the window the game draws in: the largest rectangle of the
// canvas' proportions, centred, with bars on the other two sides.
#include "engine/core/math.h"

namespace engine {
class Runtime;
}

namespace screens {

// In output pixels, origin top left (SDL's convention).
struct Letterbox {
  int x = 0, y = 0, width = 1, height = 1;
};

Letterbox fitLetterbox(int outputWidth, int outputHeight, float aspect);

// An output pixel as a runtime screen point (origin bottom left of the box),
// clamped to the box.
engine::Vec2 toScreen(const Letterbox& box, float outputX, float outputY);
bool inside(const Letterbox& box, float outputX, float outputY);

// Width over height of the reference resolution of the scene's first root
// canvas; `fallback` when the scene has none.
float canvasAspect(const engine::Runtime& runtime, float fallback);
// The fallback of a program: the proportions of a 1280 x 720 screen.
inline constexpr float kDefaultAspect = 1280.f / 720.f;

}  // namespace screens
