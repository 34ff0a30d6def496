/*
 * Remembers the pictures the scene drew on the cards at start, then swaps small-letter pictures in
 * or the drawn ones back whenever the level is read.
 */
#include "playzone/carousels/phonetics_scrollview.h"

#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "levels/family_levels.h"

namespace playzone {

void PhoneticsScrollview::start() {
  CardCarousel::start();
  for (auto* card : object().children()) {
    auto* image = card->getComponent<engine::Image>();
    // A card without an Image still adds a null entry, so drawn_[k] stays matched to child k when
    // ShowLevelCards counts through the same children.
    drawn_.push_back(image ? image->sprite : nullptr);
  }
  ShowLevelCards();
}

// Cards with no small letter of their own keep the picture the scene drew.
void PhoneticsScrollview::ShowLevelCards() {
  small_ = levels::rungFor(runtime(), kLevelFamily).level >= 2 && !smallLetterCards.empty();
  std::size_t k = 0;
  for (auto* card : object().children()) {
    auto* image = card->getComponent<engine::Image>();
    if (image && k < drawn_.size()) {
      const bool has = small_ && k < smallLetterCards.size() && smallLetterCards[k];
      image->sprite = has ? smallLetterCards[k] : drawn_[k];
    }
    ++k;
  }
}

}  // namespace playzone
