/*
 * Starts a routine on awake that opens the store page from the platform settings and then loads
 * MenuScene, with a wait before each step.
 */
#include "app/update_scene_with_fire.h"

#include "engine/core/runtime.h"
#include "platform/services.h"

namespace app {

void UpdateSceneWithFire::awake() { startRoutine(UpdateProcess()); }

engine::Routine UpdateSceneWithFire::UpdateProcess() {
  co_await engine::wait(2);
  auto& s = platform::services();
  s.links->open(s.settings.storePageAddress);
  co_await engine::wait(4);
  runtime().loadScene("MenuScene");
}

}  // namespace app
