#pragma once
// A pressable object that raises `iscorrect`, which the find-the-car game
// reads and clears.
#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace playhouse {

class followParticle : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<followParticle>&) {}

  static inline bool iscorrect = false;

  void onPointerPress() override;
};

}  // namespace playhouse
