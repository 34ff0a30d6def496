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
inline constexpr int kPictureHeight = 980;

// `heading` names the child ("Mia, the cat").
engine::Texture pictureOf(const Figures& f, std::string_view heading = "");

// Picture pixels, y counted from the picture's top.
struct PictureRect {
  int x, top, width, height;
};
// The levels list holds this many families: two columns of six at most,
// the first column the longer when their number is odd.
inline constexpr std::size_t kMostLevelRows = 12;
// The free room at the end of level row `row` of `rows` (at most
// kMostLevelRows), where a page puts the control that fixes that family's level.
PictureRect levelControlIn(std::size_t row, std::size_t rows);
// The whole of level row `row` of `rows`: its title, its steps and the control.
PictureRect levelRowIn(std::size_t row, std::size_t rows);

}  // namespace progress
