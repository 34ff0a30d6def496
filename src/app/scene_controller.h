#pragma once
// One per process: on every return to the foreground, opens the scene named
// by the launch intent's "sceneToOpen" extra unless it is already shown.
#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace app {

class SceneController : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<SceneController>&) {}

  static engine::Ref<SceneController> instance;

  void awake() override;
  void onApplicationPause(bool paused) override;

  engine::Routine LoadSceneFromPush();

  static SceneController* live() { return _instance.tryGet(); }

 private:
  static engine::Ref<SceneController> _instance;
  bool isOnAndroid = false;
};

}  // namespace app
