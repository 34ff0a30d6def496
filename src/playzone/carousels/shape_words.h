#pragma once
// Shape words: 12 cards, spoken while shape panel 2 is open; next hides
// its button on reaching card 11.
#include "playzone/carousels/card_carousel.h"

namespace playzone {

class ShapeWords : public CardCarousel {
 public:
  static void reflect(engine::ClassBuilder<ShapeWords>& c) {
    using S = ShapeWords;
    c.field("_events", &S::_events)
        .field("prevButton", &S::prevButton)
        .field("nextButton", &S::nextButton)
        .field("scrollbar", &S::scrollbar)
        .op("next", &S::next)
        .op("prev", &S::prev);
  }

  static inline int position = 0;

  ShapeWords() : CardCarousel(carouselRow("ShapeWords"), position) {}
};

}  // namespace playzone
