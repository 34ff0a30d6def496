#pragma once
// The press on a letter balloon: while the balloon's box collider is on (it
// carries the letter to find) the press starts the next question.
#include <vector>

#include "engine/core/component.h"
#include "engine/scene/reflect.h"
#include "minigames/letters/touch_letter_manager.h"

namespace minigames {

class BaloonAlphabetClickManager : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<BaloonAlphabetClickManager>& c) {
    c.field("_touchLetterManager", &BaloonAlphabetClickManager::_touchLetterManager)
        .field("_lettersinsideBaloons", &BaloonAlphabetClickManager::_lettersinsideBaloons);
  }

  engine::Ref<TouchLetterManager> _touchLetterManager;
  std::vector<engine::Ref<engine::SceneObject>> _lettersinsideBaloons;  // not read

  void onPointerPress() override;
};

}  // namespace minigames
