#include "minigames/painting/scratch_cards.h"

#include <cmath>

#include "engine/core/runtime.h"
#include "engine/render/sprite_display.h"
#include "minigames/delete_sprite.h"

namespace minigames {

std::string ScratchCards::configurationProblem() const {
  if (cards.empty()) return "key 'cards': needs at least one card";
  for (std::size_t i = 0; i < cards.size(); ++i)
    if (!cards[i] || !cards[i]->getComponentInChildren<DeleteSprite>())
      return "key 'cards': entry " + std::to_string(i) + " has no DeleteSprite cover";
  // Zero is refused because an untouched cover would already meet the threshold.
  if (!(std::isfinite(revealAt) && revealAt > 0 && revealAt <= 1))
    return "key 'revealAt': a share above 0 and at most 1";
  if (!(std::isfinite(nextAfter) && nextAfter >= 0)) return "key 'nextAfter': 0 or more seconds";
  return "";
}

void ScratchCards::start() { ShowCard(0); }

DeleteSprite* ScratchCards::cover() const {
  engine::SceneObject* o = shown_.tryGet();
  return o ? o->getComponentInChildren<DeleteSprite>() : nullptr;
}

void ScratchCards::ShowCard(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= cards.size() || !cards[static_cast<std::size_t>(index)]) return;
  // Without this, the wait begun by the previous card's reveal would later replace the card chosen
  // now.
  if (routineRunning(pending_)) stopRoutine(pending_);
  if (engine::SceneObject* old = shown_.tryGet()) runtime().destroy(*old);
  engine::SceneObject& copy = runtime().instantiate(*cards[static_cast<std::size_t>(index)].get());
  copy.setActive(true);
  shown_ = copy;
  index_ = index;
  revealed_ = false;
}

void ScratchCards::NextCard() {
  // Wraps round: with three cards, index 2 leads to 0.
  if (!cards.empty()) ShowCard((index_ + 1) % static_cast<int>(cards.size()));
}

void ScratchCards::update() {
  DeleteSprite* c = cover();
  if (revealed_ || !c || !c->m_Texture || c->erasedFraction() < revealAt) return;
  revealed_ = true;
  // Hides what is left of the cover by its alpha; the cover object itself stays until the card is
  // replaced.
  if (auto* display = c->getComponent<engine::SpriteDisplay>()) display->color.a = 0;
  if (audio && cheer) audio->playOneShot(cheer);
  onRevealed.invoke();
  pending_ = startRoutine(nextCardLater());
}

engine::Routine ScratchCards::nextCardLater() {
  co_await engine::wait(nextAfter);
  pending_ = {};  // this routine ends here; ShowCard must not stop it mid-step
  NextCard();
}

}  // namespace minigames
