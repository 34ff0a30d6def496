/*
 * Shows the panel with both sounds held back, then lets a per-frame routine fill the slider and
 * release them.
 */
#include "app/loadin_scene.h"

#include "engine/core/runtime.h"

namespace app {

void LoadinScene::awake() { audio2->setEnabled(false); }

void LoadinScene::start() {
  _audio->stop();
  Loadscene->setActive(true);
  startRoutine(LoadSceneOff(Speed));
}

engine::Routine LoadinScene::LoadSceneOff(float value) {
  // Ends only if value is positive or the slider already stands past 0.99.
  while (slider->value() <= 0.99f) {
    slider->setValue(slider->value() + value * runtime().time().deltaTime);
    co_await engine::nextFrame();
  }
  Loadscene->setActive(false);
  _audio->play();
  audio2->setEnabled(true);
}

}  // namespace app
