/*
 * A press puts the effects at this vehicle's position, then raises two static flags that all
 * instances share.
 */
#include "minigames/vehicles/mouse_down_up.h"

#include "engine/core/scene_object.h"

namespace minigames {

void mouseDownUp::onPointerPress() {
  engine::Vec3 at = transform().position();
  particle->transform().setPosition(at);
  partcile2->transform().setPosition(at);
  particle3->transform().setPosition({at.x - 0.1f, at.y, at.z});
  isfor = true;
  istrans = true;
}

}  // namespace minigames
