#pragma once
// The growth of a pressed letter on the alphabet board: it jumps to nothing
// and grows linearly to 0.4348063 over `waitTime`. Growths running at once
// share one clock, so a letter pressed during another's growth catches up
// with it and both end together.
#include <vector>

#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace minigames {

class ScaleManager : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<ScaleManager>& c) {
    c.field("objects", &ScaleManager::objects)
        .field("ispush", &ScaleManager::ispush)
        .field("waitTime", &ScaleManager::waitTime)
        .op("Changescale", &ScaleManager::Changescale);
  }

  std::vector<engine::Ref<engine::SceneObject>> objects;
  bool ispush = false;  // not read
  float elapsedTime = 0;
  float waitTime = 1;

  // Grows letter object i; an index outside `objects` does nothing.
  void Changescale(int i);

  engine::Routine Scale(int i);
};

}  // namespace minigames
