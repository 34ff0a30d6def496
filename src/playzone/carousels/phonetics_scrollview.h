#pragma once
// Letter sounds: 26 cards, spoken while alphabet panel 2 is open.
#include "playzone/carousels/card_carousel.h"

namespace playzone {

class PhoneticsScrollview : public CardCarousel {
 public:
  static void reflect(engine::ClassBuilder<PhoneticsScrollview>& c) {
    using P = PhoneticsScrollview;
    c.field("_events", &P::_events)
        .field("prevButton", &P::prevButton)
        .field("scrollbar", &P::scrollbar)
        .field("_generalSource", &P::_generalSource)
        .op("next", &P::next)
        .op("prev", &P::prev);
  }

  // The current card; kept across scene loads.
  static inline int position = 0;

  PhoneticsScrollview() : CardCarousel(carouselRow("PhoneticsScrollview"), position) {}
};

}  // namespace playzone
