#pragma once
// The child's mallet: a kinematic body that follows the finger inside its
// half of the table while the finger is down (and holds still otherwise),
// moving by velocity so it strikes the puck instead of jumping through it.
#include "engine/core/component.h"
#include "engine/scene/reflect.h"
#include "engine/physics/rigid_body.h"

namespace sports {

class FingerMallet : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<FingerMallet>& c) {
    c.field("areaMin", &FingerMallet::areaMin).field("areaMax", &FingerMallet::areaMax);
  }

  engine::Vec2 areaMin{-8, -4};  // where the mallet may go, world units
  engine::Vec2 areaMax{0, 4};

  void start() override;
  void fixedUpdate() override;

 private:
  engine::Ref<engine::RigidBody> body_;
  engine::Vec2 target_{};
};

}  // namespace sports
