#pragma once
// An animation-event target that opens the Play Zone.
#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace app {

class SceneAnimatorevent : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<SceneAnimatorevent>& c) {
    c.op("SceneTransition", &SceneAnimatorevent::SceneTransition);
  }

  void SceneTransition();
};

}  // namespace app
