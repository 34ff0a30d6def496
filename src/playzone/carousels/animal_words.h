#pragma once
// Animals: 32 cards, named while an animal panel is open; a press on a
// picture tagged "Animal" plays the current card's call and keeps the name
// silent until a press lands on something else.
#include "playzone/carousels/card_carousel.h"

namespace playzone {

class AnimalWords : public CardCarousel {
 public:
  static void reflect(engine::ClassBuilder<AnimalWords>& c) {
    using A = AnimalWords;
    c.field("cam", &A::cam)
        .field("_events", &A::_events)
        .field("prevButton", &A::prevButton)
        .field("nextButton", &A::nextButton)
        .field("scrollbar", &A::scrollbar)
        .op("next", &A::next)
        .op("prev", &A::prev);
  }

  static inline int position = 0;

  AnimalWords() : CardCarousel(carouselRow("AnimalWords"), position) {}

  bool lastPressHitAnimal() const { return ishit; }
};

}  // namespace playzone
