#pragma once
// Colour help: a small badge with a mark of its own on each colour of the
// colour games and the paint box, so a child who cannot tell red from green
// tells a dot from a bar. Which pictures carry a colour is told by their
// sprite: the swatches, blobs and colour pictures of the colour games.
#include <optional>
#include <string>

#include "engine/ui/image.h"
#include "platform/painter.h"

namespace screens {

enum class ColourFamily { Red, Orange, Yellow, Green, Blue, Purple, Pink, Brown, Black, White, Grey };

// The family a colour looks like to a seeing eye (hue, saturation, value).
ColourFamily colourFamilyOf(engine::Color c);

// The colour a picture stands for: the one its sprite is named after, or,
// for a white picture tinted by the game (the blob, the swatch), its tint.
// None for a picture that is not a colour of a colour game.
std::optional<ColourFamily> colourShownBy(const engine::Image& image);

// The badge over the top-right corner of `image` as drawn on the screen
// (`corners` in screen pixels).
void drawColourBadge(platform::Painter& painter, ColourFamily family, const platform::Corners& corners, float alpha);

}  // namespace screens
