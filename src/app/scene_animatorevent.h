#pragma once
// An animation-event target that opens the Play Zone.
#include "engine/component.h"
#include "engine/reflect.h"

namespace app {

class SceneAnimatorevent : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<SceneAnimatorevent>& c) {
    c.op("SceneTransition", &SceneAnimatorevent::SceneTransition);
  }

  void SceneTransition();
};

}  // namespace app
