/*
 * Remembers where the pins stand at start, counts those moved away from there after a roll, and
 * puts them back on Reset. Pins and spots are matched by index, so the pin list must keep its
 * order after start.
 */
#include "sports/pin_deck.h"

#include "engine/render/sprite_display.h"
#include "engine/time/tweens.h"

namespace sports {

void PinDeck::start() {
  spots_.clear();
  // An empty reference still takes a slot, which keeps the later pins aligned with their spots.
  for (auto& pin : pins) spots_.push_back(pin ? pin->transform().position().xy() : engine::Vec2{});
}

void PinDeck::Count() {
  lastCount_ = 0;
  for (std::size_t i = 0; i < pins.size() && i < spots_.size(); ++i) {
    engine::RigidBody* pin = pins[i].tryGet();
    if (!pin || (pin->position() - spots_[i]).length() < fallDistance) continue;
    ++lastCount_;
    if (auto* look = pin->getComponent<engine::SpriteDisplay>()) engine::tweenFade(*look, 0.35f, 0.3f);
  }
  if (lastCount_ == 0) return;
  // This has to happen during the shot's onSettle, because the shot decides on onMiss right after
  // it.
  if (auto* s = shot.tryGet()) s->scored();
  if (auto* m = match.tryGet()) m->AddPoints(lastCount_);
  auto* say = voice.tryGet();
  // Clips are stored from one upwards, so three fallen pins play index 2; a count beyond the list
  // stays silent.
  if (say && static_cast<std::size_t>(lastCount_) <= countVoices.size())
    say->playOneShot(countVoices[static_cast<std::size_t>(lastCount_ - 1)]);
}

void PinDeck::Reset() {
  for (std::size_t i = 0; i < pins.size() && i < spots_.size(); ++i) {
    engine::RigidBody* pin = pins[i].tryGet();
    if (!pin) continue;
    pin->teleport(spots_[i]);
    pin->transform().setRotationZ(0);
    if (auto* look = pin->getComponent<engine::SpriteDisplay>()) {
      engine::Color c = look->color;
      c.a = 1;
      look->color = c;
    }
  }
}

}  // namespace sports
