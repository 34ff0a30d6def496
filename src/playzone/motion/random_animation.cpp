/*
 * Shakes the object it is handed, not the one it is attached to, by one of three fixed shakes
 * drawn anew on each call. It keeps no state between calls.
 */
#include "playzone/motion/random_animation.h"

#include "engine/core/log.h"
#include "engine/time/random.h"
#include "engine/core/runtime.h"
#include "engine/time/tweens.h"

namespace playzone {

namespace {
const engine::ShakeDef kPositionShake{.duration = 1, .strength = 100.f, .snapping = true};
const engine::ShakeDef kRotationShake{.duration = 1, .strength = 200.f};
const engine::ShakeDef kScaleShake{.duration = 1, .strength = 1.f};
}  // namespace

void RandomAnimation::PlayRandomAnmations(engine::SceneObject* obj) {
  if (!obj) {
    engine::log("RandomAnimation on '" + object().path() + "': PlayRandomAnmations needs the object to shake");
    return;
  }
  engine::Transform& t = obj->transform();
  // Only 1 and 2 have cases of their own; the scale shake takes whatever else is drawn, so no draw
  // is left without a shake.
  switch (runtime().random().range(1, 3)) {
    case 1:
      engine::shakePosition(t, kPositionShake);
      break;
    case 2:
      engine::shakeRotation(t, kRotationShake);
      break;
    default:
      engine::shakeScale(t, kScaleShake);
      break;
  }
}

}  // namespace playzone
