#include "minigames/letters/baloon_alphabet_click_manager.h"

#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "levels/answers.h"

namespace minigames {

void BaloonAlphabetClickManager::onPointerPress() {
  auto* box = getComponent<engine::BoxCollider>();
  if (!box || !box->enabled()) return;
  // Only the answer's balloon takes presses, so every find is right at the first try.
  levels::letterRightFirstTime(runtime().prefs(), _touchLetterManager->openedLetter());
  _touchLetterManager->found();
  _touchLetterManager->startCoroutineLetter();
}

}  // namespace minigames
