/*
 * Passes CardCarousel a fixed settings row for shape cards: multiplier and hideNextAt are both 11,
 * ShapeWords speaks, and only next has a cool-down, ButtondisableForShape.
 */
#include "playzone/shape_words.h"

#include "playzone/menu_tween_manager.h"

namespace playzone {

namespace {
const CarouselRow kRow{
    .multiplier = 11,
    .flag = &MenuTweenManager::isStartedShapes,
    .activeValue = 2,
    .speak = &SoundManagerPlayZone::ShapeWords,
    .coolDownOnNext = &EventsManager::ButtondisableForShape,
    .coolDownOnPrev = nullptr,
    .hideNextAt = 11,
    .stopsGeneralSource = false,
    .recoloursButton = false,
    .animalTaps = false,
};
}  // namespace

ShapeWords::ShapeWords() : CardCarousel(kRow, position) {}

}  // namespace playzone
