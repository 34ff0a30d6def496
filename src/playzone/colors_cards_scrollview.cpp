/*
 * Configures the colour carousel with a row of its own and the class's static position, and plays
 * a burst in the current card's colour.
 */
#include "playzone/colors_cards_scrollview.h"

#include "playzone/menu_tween_manager.h"

namespace playzone {

namespace {
// CardCarousel keeps a reference to this row, so it must outlive every carousel. The multiplier
// maps scroll positions to cards 0 to 9: 0.52 * 9 = 4.68 speaks card 5.
const CarouselRow kRow{
    .multiplier = 9,
    .flag = &MenuTweenManager::isStarted,
    .activeValue = 1,
    .speak = &SoundManagerPlayZone::ColorsSay,
    .coolDownOnNext = &EventsManager::ButtondisableColor,
    .coolDownOnPrev = &EventsManager::ButtondisableColor,
    .hideNextAt = -1,
    .stopsGeneralSource = false,
    .recoloursButton = true,
    .animalTaps = false,
};
}  // namespace

ColorsCardsScrollview::ColorsCardsScrollview() : CardCarousel(kRow, position) {}

void ColorsCardsScrollview::changeColor() {
  if (position < 0 || position >= static_cast<int>(_colors.size())) return;
  _particle->startColor = _colors[static_cast<std::size_t>(position)];
  _particle->play();
}

}  // namespace playzone
