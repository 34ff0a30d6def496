#pragma once
// A gentle computer player: a kinematic mallet that goes for the puck at a
// limited speed while the puck is in its half and drifts back to its goal
// otherwise.
#include "engine/core/component.h"
#include "engine/scene/reflect.h"
#include "engine/physics/rigid_body.h"

namespace sports {

class ComputerMallet : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<ComputerMallet>& c) {
    using C = ComputerMallet;
    c.field("puck", &C::puck)
        .field("home", &C::home)
        .field("areaMin", &C::areaMin)
        .field("areaMax", &C::areaMax)
        .field("speed", &C::speed);
  }

  engine::Ref<engine::RigidBody> puck;
  engine::Vec2 home{6, 0};
  engine::Vec2 areaMin{0, -4};
  engine::Vec2 areaMax{8, 4};
  float speed = 3;  // world units per second

  void start() override;
  void fixedUpdate() override;

 private:
  engine::Ref<engine::RigidBody> body_;
};

}  // namespace sports
