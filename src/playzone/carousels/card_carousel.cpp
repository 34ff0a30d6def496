#include "playzone/carousels/card_carousel.h"

#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/physics/collider.h"
#include "engine/ui/image.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/core/runtime.h"
#include "playzone/carousels/carousel_snap.h"
#include "playzone/hub/menu_tween_manager.h"

namespace playzone {

namespace {
constexpr float kCardSnapFactor = 0.1f;

using E = EventsManager;
using M = MenuTweenManager;
using S = SoundManagerPlayZone;

// Columns: class, multiplier, panel flag and its active value, speech;
// cool-downs on next and on previous, hideNextAt; stops the general source,
// recolours the button, animal taps. AnimalWords' cool-down is the hub's
// shape-word one: it disables ShapeWordsNextPre.
// clang-format off
const std::array<CarouselRow, 4> kCarouselRows{{
    {"PhoneticsScrollview", 25, &M::isStartedAlphabet, 2, &S::AlphabetPhonetics,
     &E::Buttondisable, nullptr, -1, true, false, false},
    {"ColorsCardsScrollview", 9, &M::isStarted, 1, &S::ColorsSay,
     &E::ButtondisableColor, &E::ButtondisableColor, -1, false, true, false},
    {"ShapeWords", 11, &M::isStartedShapes, 2, &S::ShapeWords,
     &E::ButtondisableForShape, nullptr, 11, false, false, false},
    {"AnimalWords", 31, &M::isStartedAnimal, 9, &S::AnimalSay,
     &E::ButtondisableForShape, nullptr, 31, false, false, true},
}};
// clang-format on
}  // namespace

std::span<const CarouselRow> carouselRows() { return kCarouselRows; }

const CarouselRow& carouselRow(std::string_view className) {
  for (const auto& row : kCarouselRows)
    if (className == row.className) return row;
  throw std::logic_error("no carousel row for " + std::string(className));
}

void CardCarousel::start() { prevButton->setActive(false); }

engine::Scrollbar* CardCarousel::bar() {
  auto* o = scrollbar.tryGet();
  auto* b = o ? o->getComponent<engine::Scrollbar>() : nullptr;
  if (!b && !warnedNoBar_) {
    engine::log(className() + " on '" + object().path() + "': 'scrollbar' names no object with a Scrollbar");
    warnedNoBar_ = true;
  }
  return b;
}

void CardCarousel::update() {
  if (row_.animalTaps) animalTap();
  d_ = rebuildCardStops(pos, transform().childCount());
  engine::Scrollbar* b = bar();
  if (!b) return;
  snapStep(*b, pos, d_, scroll_pos, kCardSnapFactor, runtime().input().held());
  releaseSpeech();
}

void CardCarousel::speak(int card) {
  if (row_.stopsGeneralSource)
    if (auto* s = _generalSource.tryGet()) s->stop();
  if (auto* catalogue = SoundManagerPlayZone::instance.tryGet()) (catalogue->*row_.speak)(card);
}

// The call is that of the current card, not of the picture under the finger.
void CardCarousel::animalTap() {
  auto& input = runtime().input();
  if (!input.wentDown()) return;
  engine::Vec3 world = cam->screenToWorld(input.position());
  engine::Collider* hit = runtime().physics().overlapPoint(world.xy());
  if (!hit) return;
  if (hit->object().compareTag("Animal")) {
    ishit = true;
    if (auto* catalogue = SoundManagerPlayZone::instance.tryGet()) catalogue->AnimalSoundSay(position_);
    engine::log("Animal");
  } else {
    ishit = false;
    engine::log("Not Animal");
  }
}

// Any release counts, the carousel's own buttons included. The card comes
// from the fixed multiplier, ties to the even card.
void CardCarousel::releaseSpeech() {
  if (!runtime().input().wentUp() || *row_.flag != row_.activeValue) return;
  if (row_.animalTaps) {
    if (ishit) return;
    ishit = true;
  }
  int card = static_cast<int>(std::nearbyint(scroll_pos * static_cast<float>(row_.multiplier)));
  speak(card);
  position_ = card;
}

void CardCarousel::startCoolDown(void (EventsManager::*coolDown)()) {
  if (coolDown) (_events.get()->*coolDown)();
}

void CardCarousel::recolour() {
  if (!row_.recoloursButton || position_ < 0 || position_ >= static_cast<int>(_colors.size())) return;
  auto* image = dynamic_cast<engine::Image*>(_myButton->target());
  if (image) image->materialColor = _colors[static_cast<std::size_t>(position_)];
}

void CardCarousel::next() {
  const int last = static_cast<int>(pos.size()) - 1;
  if (position_ < last) {
    startCoolDown(row_.coolDownOnNext);
    ++position_;
    prevButton->setActive(true);
    scroll_pos = pos[static_cast<std::size_t>(position_)];
    speak(position_);
    recolour();
  }
  if (row_.hideNextAt >= 0 && position_ == row_.hideNextAt) nextButton->setActive(false);
}

void CardCarousel::prev() {
  if (row_.hideNextAt >= 0) nextButton->setActive(true);
  if (position_ <= 0) return;
  startCoolDown(row_.coolDownOnPrev);
  --position_;
  if (position_ <= 0) prevButton->setActive(false);
  // A position kept from a scene with more cards may lie beyond this row.
  if (position_ < static_cast<int>(pos.size())) scroll_pos = pos[static_cast<std::size_t>(position_)];
  speak(position_);
  recolour();
}

}  // namespace playzone
