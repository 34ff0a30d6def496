/*
 * Loads PlayZoneScene when the reflected SceneTransition op is invoked.
 */
#include "app/scene_animatorevent.h"

#include "engine/core/runtime.h"

namespace app {

void SceneAnimatorevent::SceneTransition() { runtime().loadScene("PlayZoneScene"); }

}  // namespace app
