#pragma once
// Jitters the camera of its own object: each frame while time is left, a
// random offset of up to shakeAmount. Offsets add up and nothing moves the
// camera back afterwards.
#include "engine/render/camera.h"
#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace playzone {

class shakeCamera : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<shakeCamera>& c) { c.field("shakeAmount", &shakeCamera::shakeAmount); }

  float shakeAmount = 0;

  void awake() override;
  void update() override;

  void CamShake(float shakePwr, float shakeDurat);

  float timeLeft() const { return shakeTimer; }

 private:
  float shakeTimer = 0;
  engine::Ref<engine::Camera> mainCam;
};

}  // namespace playzone
