#pragma once
// Letter sounds: 26 cards, spoken while alphabet panel 2 is open. From the
// second level of the letter board on, the cards show the small letters
// alone; the level is read when the scene starts and when the panel opens.
#include <memory>
#include <vector>

#include "engine/storage/assets.h"
#include "playzone/carousels/card_carousel.h"

namespace playzone {

class PhoneticsScrollview : public CardCarousel {
 public:
  static constexpr const char* kLevelFamily = "letters";

  static void reflect(engine::ClassBuilder<PhoneticsScrollview>& c) {
    using P = PhoneticsScrollview;
    c.field("_events", &P::_events)
        .field("prevButton", &P::prevButton)
        .field("scrollbar", &P::scrollbar)
        .field("_generalSource", &P::_generalSource)
        .field("smallLetterCards", &P::smallLetterCards)
        .op("next", &P::next)
        .op("prev", &P::prev)
        .op("ShowLevelCards", &P::ShowLevelCards);
  }

  // The current card; kept across scene loads.
  static inline int position = 0;

  // The cards' pictures at the higher letter levels, in card order.
  std::vector<std::shared_ptr<engine::Sprite>> smallLetterCards;

  PhoneticsScrollview() : CardCarousel(carouselRow("PhoneticsScrollview"), position) {}

  void start() override;
  // Shows the cards of the child's letter level.
  void ShowLevelCards();
  bool showsSmallLetters() const { return small_; }

 private:
  std::vector<std::shared_ptr<engine::Sprite>> drawn_;
  bool small_ = false;
};

}  // namespace playzone
