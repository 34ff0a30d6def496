/*
 * Pressing the object raises its iscorrect flag, and nothing else happens.
 */
#include "playhouse/follow_particle.h"

namespace playhouse {

void followParticle::onPointerPress() { iscorrect = true; }

}  // namespace playhouse
