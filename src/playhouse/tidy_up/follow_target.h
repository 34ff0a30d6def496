#pragma once
// An item that snaps to its target once brought within the snap distance and
// stays stuck there; each time it is let go there, a particle effect plays at
// the target for 2 s. Let go before it snapped, it goes back to its start.
// Something else on the object lets the child drag it.
#include <vector>

#include "engine/core/component.h"
#include "engine/render/particle_effect.h"
#include "engine/scene/reflect.h"

namespace playhouse {

class FollowTarget : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<FollowTarget>& c) {
    c.field("traget", &FollowTarget::traget)
        .field("tragetDistanceOffset", &FollowTarget::tragetDistanceOffset)
        .field("reachedTarget", &FollowTarget::reachedTarget)
        .field("tragetIndex", &FollowTarget::tragetIndex)
        .field("DropParticle", &FollowTarget::DropParticle);
  }

  // Entry 0 is the place the item snaps to.
  std::vector<engine::Ref<engine::SceneObject>> traget;
  float tragetDistanceOffset = 0.001f;
  bool reachedTarget = false;
  int tragetIndex = 0;  // which target's distance is tested
  engine::Ref<engine::ParticleEffect> DropParticle;

  void start() override;
  void update() override;
  void onPointerRelease() override;

 private:
  engine::Routine stopParticle();

  engine::Vec3 StartPos{};
};

}  // namespace playhouse
