#include "playzone/motion/shake_camera.h"

#include "engine/core/log.h"
#include "engine/time/random.h"
#include "engine/core/runtime.h"

namespace playzone {

void shakeCamera::awake() { mainCam = getComponent<engine::Camera>(); }

void shakeCamera::CamShake(float shakePwr, float shakeDurat) {
  shakeTimer = shakeDurat;
  shakeAmount = shakePwr;
}

// The timer starts at 0, so the first frame shakes once with the configured amount.
void shakeCamera::update() {
  if (shakeTimer < 0) return;
  engine::Vec2 p = runtime().random().insideUnitCircle();
  // In calm mode the camera stays; the shake still counts down and draws its numbers.
  if (!runtime().calm()) {
    engine::Transform& t = mainCam->transform();
    engine::Vec3 at = t.position();
    t.setPosition({at.x + p.x * shakeAmount, at.y + p.y * shakeAmount, at.z});
  }
  shakeTimer -= runtime().time().deltaTime;
  engine::log("Shake");
}

}  // namespace playzone
