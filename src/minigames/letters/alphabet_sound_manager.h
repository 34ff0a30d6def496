#pragma once
// A letter of the alphabet board, named by its letter number ("0" is A):
// pressed, it speaks its letter and grows from nothing.
#include "engine/core/component.h"
#include "engine/scene/reflect.h"
#include "minigames/letters/scale_manager.h"

namespace minigames {

class AlphabetSoundManager : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<AlphabetSoundManager>& c) {
    c.field("_scalemanager", &AlphabetSoundManager::_scalemanager)
        .op("SayAlphabet", &AlphabetSoundManager::SayAlphabet);
  }

  engine::Ref<ScaleManager> _scalemanager;

  // Speaks letter i through the play-house catalogue; an index it does not hold says nothing.
  void SayAlphabet(int i);

  // An object whose name is not a whole decimal number does nothing.
  void onPointerPress() override;
};

}  // namespace minigames
