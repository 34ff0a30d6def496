/*
 * Passes collisions at or above the impact threshold on to the bindings.
 */
#include "sports/hit_sound.h"

#include "engine/physics/body_def.h"

namespace sports {

void HitSound::onCollisionEnter(const engine::Collision& collision) {
  if (collision.impactSpeed >= minImpactSpeed) onHit.invoke();
}

}  // namespace sports
