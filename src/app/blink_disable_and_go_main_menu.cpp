/*
 * Runs as a coroutine on the owner's clock, raising the image's alpha once per frame and then
 * loading the scene.
 */
#include "app/blink_disable_and_go_main_menu.h"

#include "engine/core/runtime.h"

namespace app {

engine::Routine BlinkDisableAndGoMainMenu(engine::Component& owner, engine::Ref<engine::Image> blink,
                                          std::string desiredScene) {
  float elapsed = 0;
  for (;;) {
    elapsed += owner.runtime().time().deltaTime;
    // Adds the running total, not the frame's step: four frames of 0.25 s add 0.25, 0.5, 0.75 and
    // 1.
    blink->color.a += elapsed;
    co_await engine::nextFrame();
    if (elapsed >= 1) break;
  }
  owner.runtime().loadScene(desiredScene);
}

}  // namespace app
