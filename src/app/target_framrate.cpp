/*
 * Loads MenuScene when the reflected Mainmenu op is invoked.
 */
#include "app/target_framrate.h"

#include "engine/core/runtime.h"

namespace app {

void targetFramrate::Mainmenu() { runtime().loadScene("MenuScene"); }

}  // namespace app
