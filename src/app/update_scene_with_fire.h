#pragma once
// Drives the update scene: the store page opens 2 s after the scene appears,
// and the hub loads 4 s of foreground time later.
#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace app {

class UpdateSceneWithFire : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<UpdateSceneWithFire>&) {}

  void awake() override;

  engine::Routine UpdateProcess();
};

}  // namespace app
