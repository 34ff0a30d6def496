/*
 * Each press sets one static flag shared by all instances.
 */
#include "playhouse/tidy_up/follow_particle.h"

namespace playhouse {

void followParticle::onPointerPress() { iscorrect = true; }

}  // namespace playhouse
