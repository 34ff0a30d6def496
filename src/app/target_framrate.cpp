/*
 * Loads MenuScene directly, without a blink, when Mainmenu is called.
 */
#include "app/target_framrate.h"

#include "engine/runtime.h"

namespace app {

void targetFramrate::Mainmenu() { runtime().loadScene("MenuScene"); }

}  // namespace app
