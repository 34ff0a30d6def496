/*
 * Shakes a given scene object for one second, with a random number choosing position, rotation or
 * scale.
 */
#include "playzone/random_animation.h"

#include "engine/log.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "engine/tweens.h"

namespace playzone {

namespace {
constexpr float kDuration = 1;
constexpr int kVibrato = 10;
constexpr float kRandomness = 90;
constexpr float kPositionStrength = 100;
constexpr float kRotationStrength = 200;
constexpr float kScaleStrength = 1;
}  // namespace

void RandomAnimation::PlayRandomAnmations(engine::SceneObject* obj) {
  // A null target is logged with this component's path and then ignored, because the transform
  // below is reached through the pointer.
  if (!obj) {
    engine::log("RandomAnimation on '" + object().path() + "': PlayRandomAnmations needs the object to shake");
    return;
  }
  engine::Transform& t = obj->transform();
  switch (runtime().random().range(1, 3)) {
    case 1:
      engine::shakePosition(t, kDuration, kPositionStrength, kVibrato, kRandomness, true, true);
      break;
    case 2:
      engine::shakeRotation(t, kDuration, kRotationStrength, kVibrato, kRandomness, false, true);
      break;
    // Any draw other than 1 or 2 lands here, so each call starts exactly one shake.
    default:
      engine::shakeScale(t, kDuration, kScaleStrength, kVibrato, kRandomness, false, true);
      break;
  }
}

}  // namespace playzone
