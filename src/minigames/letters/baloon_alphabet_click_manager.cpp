#include "minigames/letters/baloon_alphabet_click_manager.h"

#include "engine/physics/collider.h"

namespace minigames {

void BaloonAlphabetClickManager::onPointerPress() {
  auto* box = getComponent<engine::BoxCollider>();
  if (!box || !box->enabled()) return;
  _touchLetterManager->startCoroutineLetter();
}

}  // namespace minigames
