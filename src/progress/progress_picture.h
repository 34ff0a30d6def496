#pragma once
// The progress figures as one picture a parent reads at a glance: bars of the
// minutes a day, the activities played most, the grid of letters and numbers
// that fills as they are picked right, math accuracy by topic, the stars and
// the levels. The same picture is saved as PNG and shown on the progress page.
#include <string_view>

#include "engine/storage/assets.h"
#include "progress/progress_figures.h"

namespace progress {

inline constexpr int kPictureWidth = 1280;
inline constexpr int kPictureHeight = 800;

engine::Texture pictureOf(const Figures& f, std::string_view animal = "");

}  // namespace progress
