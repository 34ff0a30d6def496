#pragma once
// The Play Zone's way out: count the press, report it with the seconds spent
// in the scene, then blink into the chosen scene.
#include <string>

#include "engine/core/component.h"
#include "engine/ui/image.h"
#include "engine/scene/reflect.h"

namespace app {

class MenuManagerPlayZone : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<MenuManagerPlayZone>& c) {
    c.field("blink", &MenuManagerPlayZone::blink).op("OpenDesiredSecene", &MenuManagerPlayZone::OpenDesiredSecene);
  }

  engine::Ref<engine::Image> blink;

  void start() override;
  void fixedUpdate() override;

  void OpenDesiredSecene(std::string sceneName);
  engine::Routine BlinkDisableAndGoMainMenu(std::string desiredScene);

  float secondsInScene() const { return timer; }
  int clickCount() const { return clicked; }

 private:
  float timer = 0;
  int clicked = 0;
};

// A float as the general number format writes it: up to 7 significant
// digits, no trailing zeros, exponent form outside 1e-5 .. 1e7.
std::string generalNumber(float value);

}  // namespace app
