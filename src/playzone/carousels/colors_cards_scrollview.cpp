/*
 * Plays the particle burst in the current card's colour; a position without a colour does nothing.
 */
#include "playzone/carousels/colors_cards_scrollview.h"

namespace playzone {

void ColorsCardsScrollview::changeColor() {
  if (position < 0 || position >= static_cast<int>(_colors.size())) return;
  _particle->startColor = _colors[static_cast<std::size_t>(position)];
  _particle->play();
}

}  // namespace playzone
