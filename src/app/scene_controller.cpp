/*
 * Keeps one component alive across scene loads and, on each resume, starts a routine that reads a
 * scene name from the intent and loads it. awake() decides which instance stays, and the resume
 * path does nothing until that has set isOnAndroid.
 */
#include "app/scene_controller.h"

#include "app/push_message_manager.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "platform/services.h"

namespace app {

engine::Ref<SceneController> SceneController::instance;
engine::Ref<SceneController> SceneController::_instance;

void SceneController::awake() {
  // A second copy destroys its own object and returns before it can touch the statics or the
  // display.
  if (_instance && _instance.tryGet() != this) {
    runtime().destroy(object());
    return;
  }
  _instance = this;
  instance = _instance;
  object().setSurvivesLoads(true);
  isOnAndroid = true;
  platform::services().display.setFullScreen(false);
}

void SceneController::onApplicationPause(bool paused) {
  // In a development environment neither the log lines nor the load happen.
  if (!isOnAndroid || platform::services().settings.developmentEnvironment) return;
  if (paused) {
    engine::log("Application Paused");
    return;
  }
  engine::log("Application Resumed");
  startRoutine(LoadSceneFromPush());
}

engine::Routine SceneController::LoadSceneFromPush() {
  auto& s = platform::services();
  std::optional<std::string> scene = s.intent.getStringExtra("sceneToOpen");
  if (!scene || scene->empty()) co_return;
  if (*scene == runtime().activeSceneName()) co_return;

  // The name comes from outside the program, so its control characters are escaped before logging.
  engine::log("Loading Scene: " + oneLine(*scene));
  s.display.setBusyIndicatorStyle(platform::BusyStyle::Large);
  s.display.startBusyIndicator();
  // Waiting a frame puts the start of the indicator ahead of the load.
  co_await engine::nextFrame();
  // The loader refuses a name outside the catalogue; no load will then end
  // the busy indicator, so it is stopped here.
  if (!runtime().loadScene(*scene)) platform::services().display.stopBusyIndicator();
}

}  // namespace app
