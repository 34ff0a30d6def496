#pragma once
// The colours the program's own panels (ads, review, grown-ups' settings) share
// with the generated pictures, so every panel reads as one family.
#include "engine/core/math.h"

namespace screens::palette {

inline constexpr engine::Color kInk{0.17f, 0.18f, 0.26f, 1};
inline constexpr engine::Color kCream{1, 0.96f, 0.88f, 1};
inline constexpr engine::Color kGreen{0.24f, 0.73f, 0.42f, 1};
inline constexpr engine::Color kGrey{0.65f, 0.69f, 0.75f, 1};
inline constexpr engine::Color kSky{0.30f, 0.79f, 0.94f, 1};
inline constexpr engine::Color kGold{1, 0.77f, 0.24f, 1};
inline constexpr engine::Color kRed{0.90f, 0.33f, 0.33f, 1};

}  // namespace screens::palette
