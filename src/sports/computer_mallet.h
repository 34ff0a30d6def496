#pragma once
// A gentle computer player: a kinematic mallet that goes for the puck at a
// limited speed while the puck is where it can touch it (its half, up to the
// centre line) and sways slowly in front of its goal otherwise.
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
        .field("speed", &C::speed)
        .field("sway", &C::sway)
        .field("swayPeriod", &C::swayPeriod)
        .field("giveBackAfter", &C::giveBackAfter)
        .field("giveBackSpot", &C::giveBackSpot);
  }

  engine::Ref<engine::RigidBody> puck;
  engine::Vec2 home{6, 0};
  engine::Vec2 areaMin{0, -4};
  engine::Vec2 areaMax{8, 4};
  float speed = 3;  // world units per second
  // Away from the puck it sways this far above and below home, once in
  // swayPeriod seconds; 0 keeps it at home.
  float sway = 0;
  float swayPeriod = 4;
  // Seconds a puck may lie still within the mallet's reach before it goes back
  // to the child, at giveBackSpot.
  float giveBackAfter = 2.5f;
  engine::Vec2 giveBackSpot{-2, 0};

  void start() override;
  void fixedUpdate() override;
  // True when a puck centred there lies within the mallet's reach.
  bool canReach(engine::Vec2 puckAt, float reach) const;

 private:
  bool givesBack(engine::RigidBody& p, float reach);
  bool shotComing(const engine::RigidBody& p) const;
  engine::Vec2 guardSpot() const;

  engine::Ref<engine::RigidBody> body_;
  float still_ = 0;
};

}  // namespace sports
