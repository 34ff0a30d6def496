#pragma once
// A kinematic body that walks to and fro between two points (a keeper).
#include "engine/core/component.h"
#include "engine/scene/reflect.h"
#include "engine/physics/rigid_body.h"

namespace sports {

class Patrol : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<Patrol>& c) {
    c.field("from", &Patrol::from).field("to", &Patrol::to).field("speed", &Patrol::speed);
  }

  engine::Vec2 from{};
  engine::Vec2 to{};
  float speed = 2;  // world units per second

  void start() override;
  void fixedUpdate() override;

 private:
  engine::Ref<engine::RigidBody> body_;
  bool outward_ = true;
};

}  // namespace sports
