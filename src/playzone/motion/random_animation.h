#pragma once
// Gives a tapped object one of three random one-second shakes: position
// (snapped to whole units), rotation or scale.
#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace playzone {

class RandomAnimation : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<RandomAnimation>& c) {
    c.op("PlayRandomAnmations", &RandomAnimation::PlayRandomAnmations);
  }

  // `obj` is the object to shake; nothing happens without one.
  void PlayRandomAnmations(engine::SceneObject* obj);
};

}  // namespace playzone
