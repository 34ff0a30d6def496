#include "playzone/animal_words.h"

#include "playzone/menu_tween_manager.h"

namespace playzone {

namespace {
// Its cool-down is the hub's shape-word one: it disables ShapeWordsNextPre.
const CarouselRow kRow{
    .multiplier = 31,
    .flag = &MenuTweenManager::isStartedAnimal,
    .activeValue = 9,
    .speak = &SoundManagerPlayZone::AnimalSay,
    .coolDownOnNext = &EventsManager::ButtondisableForShape,
    .coolDownOnPrev = nullptr,
    .hideNextAt = 31,
    .stopsGeneralSource = false,
    .recoloursButton = false,
    .animalTaps = true,
};
}  // namespace

AnimalWords::AnimalWords() : CardCarousel(kRow, position) {}

}  // namespace playzone
