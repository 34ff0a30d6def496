/*
 * Queues both scalings at once; the delay of 0.1 s starts the growth as the shrinking ends.
 */
#include "playzone/boards/pop_tween.h"

#include "engine/time/tweens.h"

namespace playzone {

void popElement(engine::Transform& element) {
  engine::tweenScale(element, engine::Vec3{0, 0, 0}, 0.1f);
  engine::tweenScale(element, engine::Vec3{1, 1, 1}, 1.f).setDelay(0.1f);
}

}  // namespace playzone
