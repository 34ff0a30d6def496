#pragma once
// The blink: a fade image's alpha grows by the time elapsed so far each frame,
// and the scene is loaded on the first frame at which a full second has
// passed. Shared by MenuManagerPlayZone and MenuElementsMove; once started it
// always ends in a load.
#include <string>

#include "engine/core/component.h"
#include "engine/ui/image.h"

namespace app {

engine::Routine BlinkDisableAndGoMainMenu(engine::Component& owner, engine::Ref<engine::Image> blink,
                                          std::string desiredScene);

}  // namespace app
