#pragma once
// A breathing idle: the object's x and y scale swing between 7 and 8 and
// back every 2 s of game time.
#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace minigames {

class IdleFindCar : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<IdleFindCar>&) {}

  void update() override;
};

}  // namespace minigames
