#pragma once
// A marker component without fields or operations; scenes attach it to
// pictures whose swing is animated in the scene data.
#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace playzone {

class RandomSwingAnim : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<RandomSwingAnim>&) {}
};

}  // namespace playzone
