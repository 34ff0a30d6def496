#pragma once
// Stretches a background sprite, once on creation, to cover the main
// camera's view exactly, then nudges it 0.3 to the right. Without a camera,
// a screen or a sprite size to divide by, the sprite keeps its scale.
#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace minigames {

class ScaleManagement : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<ScaleManagement>&) {}

  void awake() override;
};

}  // namespace minigames
