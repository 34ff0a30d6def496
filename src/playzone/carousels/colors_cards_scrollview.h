#pragma once
// Colour flash cards: 10 cards, spoken while colour panel 1 is open; next
// and previous tint the colour button, changeColor bursts in the card's colour.
#include "playzone/carousels/card_carousel.h"

namespace playzone {

class ColorsCardsScrollview : public CardCarousel {
 public:
  static void reflect(engine::ClassBuilder<ColorsCardsScrollview>& c) {
    using C = ColorsCardsScrollview;
    c.field("_events", &C::_events)
        .field("prevButton", &C::prevButton)
        .field("scrollbar", &C::scrollbar)
        .field("_myButton", &C::_myButton)
        .field("_colors", &C::_colors)
        .field("_particle", &C::_particle)
        .op("next", &C::next)
        .op("prev", &C::prev)
        .op("changeColor", &C::changeColor);
  }

  static inline int position = 0;

  ColorsCardsScrollview() : CardCarousel(carouselRow("ColorsCardsScrollview"), position) {}

  void changeColor();
};

}  // namespace playzone
