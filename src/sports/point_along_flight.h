#pragma once
// Turns a thrown object (the dart) to point the way it flies: every frame
// while its body moves faster than `minSpeed`, its z rotation follows the
// direction of its velocity. `pointsAt` is the direction, in degrees, its
// picture points at rotation 0 (90: up).
#include "engine/core/component.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/reflect.h"

namespace sports {

class PointAlongFlight : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<PointAlongFlight>& c) {
    c.field("pointsAt", &PointAlongFlight::pointsAt).field("minSpeed", &PointAlongFlight::minSpeed);
  }

  float pointsAt = 90;
  float minSpeed = 0.5f;

  void start() override;
  void update() override;

 private:
  engine::Ref<engine::RigidBody> body_;
};

}  // namespace sports
