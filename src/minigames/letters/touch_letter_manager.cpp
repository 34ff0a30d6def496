#include "minigames/letters/touch_letter_manager.h"

#include <string>

#include "engine/core/log.h"
#include "engine/time/random.h"
#include "engine/core/runtime.h"
#include "engine/time/tweens.h"
#include "levels/family_levels.h"
#include "minigames/house_sounds.h"
#include "minigames/whole_number.h"
#include "playhouse/list_access.h"

namespace minigames {

void TouchLetterManager::start() {
  index = -1;
  readLevel();
  startCoroutineLetter();
}

void TouchLetterManager::readLevel() { anyOrder_ = levels::rungFor(runtime(), kLevelFamily).amount > 1; }

// In order the list starts again after its last letter; in any order never
// the same letter twice running.
int TouchLetterManager::nextLetter() {
  const int n = static_cast<int>(_letterToShow.size());
  if (!anyOrder_ || n < 2) return index + 1 >= n ? 0 : index + 1;
  const int drawn = runtime().random().range(0, n - 2);
  return drawn >= index && index >= 0 ? drawn + 1 : drawn;
}

void TouchLetterManager::found() {
  roundSeconds_ += runtime().time().time - openedAt_;
  if (++roundFinds_ < kLettersPerRound) return;
  const levels::Outcome outcome = roundSeconds_ <= kQuickRound  ? levels::Outcome::Success
                                  : roundSeconds_ > kSlowRound ? levels::Outcome::Miss
                                                               : levels::Outcome::Neither;
  roundFinds_ = 0;
  roundSeconds_ = 0;
  levels::endRound(*this, kLevelFamily, outcome);
  readLevel();
}

void TouchLetterManager::startCoroutineLetter() { startRoutine(LetterChanger()); }

// A sprite index outside its list leaves the display as it was.
void TouchLetterManager::showSprite(engine::SpriteDisplay* display, const SpriteList& list, int i) {
  if (!display) return;
  if (auto* sprite = listEntry(list, i)) display->sprite = *sprite;
}

engine::Routine TouchLetterManager::LetterChanger() {
  index = nextLetter();
  engine::log("index1" + std::to_string(index));
  int slot = runtime().random().range(0, 3);
  engine::log("index2" + std::to_string(slot));
  // The alpha target is far above 1; drawn clamped, the backdrop is opaque almost at once.
  engine::tweenFade(*PanelForsound, 255.f, 2.f);
  Board->setActive(true);
  BoardAnim->play("Board");
  co_await engine::wait(1.0);

  PanelIMG->setEnabled(true);
  PanelText->setEnabled(true);
  showSprite(PanelIMG.tryGet(), _letterIMG, index);
  showSprite(PanelText.tryGet(), letterText, index);
  co_await engine::wait(0.2);

  sayFromHouse("TouchLetterManager", &playhouse::SavehomeAudio::findLetterAlphabet,
               &playhouse::SavehomeAudio::FindLetterSay, index);
  co_await engine::wait(1.0);

  BallonsFlying->setTrigger("BallonsFlying");
  co_await engine::wait(1.0);

  engine::tweenFade(*PanelForsound, 0.f, 2.f);
  co_await engine::wait(2.0);

  Board->setActive(false);
  PanelIMG->setEnabled(false);
  PanelText->setEnabled(false);
  showSprite(_findThisletter.tryGet(), _letterToShow, index);
  // Distractors come from the first 25 letters whatever the list holds;
  // one past its end leaves that balloon's letter as it was.
  for (int d = 0; d < 4; ++d) {
    int r = runtime().random().range(0, 24);
    showSprite(playhouse::entryOrNull(_answerLetters, d), _letterToShow, r);
  }
  co_await engine::wait(0.01);

  showSprite(playhouse::entryOrNull(_answerLetters, slot), _letterToShow, index);
  openAnswer(slot);
}

void TouchLetterManager::openAnswer(int slot) {
  openedLetter_ = index;
  openedAt_ = runtime().time().time;
  for (int i = 0; i < static_cast<int>(_boxCollider.size()); ++i) {
    bool on = i == slot;
    if (auto* box = playhouse::entryOrNull(_boxCollider, i)) box->setEnabled(on);
    if (auto* circle = playhouse::entryOrNull(_circleCollider, i)) circle->setEnabled(on);
  }
}

}  // namespace minigames
