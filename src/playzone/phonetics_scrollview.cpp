/*
 * Passes CardCarousel a fixed settings row for phonetics cards: the isStartedAlphabet flag with
 * active value 2, the AlphabetPhonetics speaker, and a cool-down on next but none on previous.
 */
#include "playzone/phonetics_scrollview.h"

#include "playzone/menu_tween_manager.h"

namespace playzone {

namespace {
const CarouselRow kRow{
    .multiplier = 25,
    .flag = &MenuTweenManager::isStartedAlphabet,
    .activeValue = 2,
    .speak = &SoundManagerPlayZone::AlphabetPhonetics,
    .coolDownOnNext = &EventsManager::Buttondisable,
    .coolDownOnPrev = nullptr,
    .hideNextAt = -1,
    .stopsGeneralSource = true,
    .recoloursButton = false,
    .animalTaps = false,
};
}  // namespace

PhoneticsScrollview::PhoneticsScrollview() : CardCarousel(kRow, position) {}

}  // namespace playzone
