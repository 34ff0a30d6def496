#pragma once
// Drags its own object up and down with the finger, between y = 2 and
// y = 10, at x = 0.95.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/scene/reflect.h"

namespace minigames {

class MenuDra : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<MenuDra>&) {}

  engine::Vec3 hit_position{};
  engine::Vec3 current_position{};
  engine::Vec3 camera_position{};

  void update() override;
};

}  // namespace minigames
