#pragma once
// A button target that goes back to the hub at once.
#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace app {

class targetFramrate : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<targetFramrate>& c) { c.op("Mainmenu", &targetFramrate::Mainmenu); }

  void Mainmenu();
};

}  // namespace app
