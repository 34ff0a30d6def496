#pragma once
// Cuts the UI graphics below its object (not its own) to its rectangle, as
// a scroll view's viewport does.
#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace engine {

class RectMask : public Component {
 public:
  static void reflect(ClassBuilder<RectMask>&) {}
};

}  // namespace engine
