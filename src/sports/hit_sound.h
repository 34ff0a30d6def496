#pragma once
// Calls its bindings when its object's body hits something hard enough:
// the scene binds the match's sound (a puck's clack) to it.
#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace sports {

class HitSound : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<HitSound>& c) {
    c.field("minImpactSpeed", &HitSound::minImpactSpeed).field("onHit", &HitSound::onHit);
  }

  float minImpactSpeed = 1;  // softer touches stay quiet
  engine::Callbacks onHit;

  void onCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace sports
