/*
 * Takes the scale from the clock alone, with no stored state: at 1.5 s p is 0.5, so x and y are
 * 7.5.
 */
#include "minigames/finding/idle_find_car.h"

#include <cmath>

#include "engine/core/runtime.h"

namespace minigames {

void IdleFindCar::update() {
  double phase = std::fmod(runtime().time().time, 2.0);
  float p = static_cast<float>(phase <= 1.0 ? phase : 2.0 - phase);
  engine::Vec3 s = transform().localScale();
  transform().setLocalScale({7 + p, 7 + p, s.z});
}

}  // namespace minigames
