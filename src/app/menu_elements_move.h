#pragma once
// The station strip: buttons move the camera to one of thirteen stations or
// back to the start page, and leave the scene through the blink. Asks for an
// interstitial every 55 s of fixed-step time.
#include <string>

#include "engine/render/camera.h"
#include "engine/core/component.h"
#include "engine/ui/image.h"
#include "engine/scene/reflect.h"

namespace app {

class MenuElementsMove : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<MenuElementsMove>& c) {
    c.field("CanvasToSetactiveFalse", &MenuElementsMove::CanvasToSetactiveFalse)
        .field("blink", &MenuElementsMove::blink)
        .field("_cam", &MenuElementsMove::_cam)
        .field("MainMenuButton", &MenuElementsMove::MainMenuButton)
        .field("MainPageButton", &MenuElementsMove::MainPageButton)
        .op("gotoScenes", &MenuElementsMove::gotoScenes)
        .op("mainpage", &MenuElementsMove::mainpage)
        .op("mainmenu", &MenuElementsMove::mainmenu);
  }

  engine::Ref<engine::SceneObject> CanvasToSetactiveFalse;
  engine::Ref<engine::Image> blink;
  engine::Ref<engine::Camera> _cam;
  engine::Ref<engine::SceneObject> MainMenuButton;
  engine::Ref<engine::SceneObject> MainPageButton;

  void fixedUpdate() override;

  void gotoScenes(int value);
  void mainpage();
  void mainmenu(std::string desiredScene);
  engine::Routine BlinkDisableAndGoMainMenu(std::string desiredScene);

  float timer() const { return Ttimer; }

 private:
  void placeCamera(float x);
  float Ttimer = 0;
};

}  // namespace app
