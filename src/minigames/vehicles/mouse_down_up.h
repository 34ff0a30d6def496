#pragma once
// A pressable vehicle of the parade: places the departure effects at the
// vehicle and asks the parade for a change of vehicle and a drive-off.
#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace minigames {

class mouseDownUp : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<mouseDownUp>& c) {
    c.field("particle", &mouseDownUp::particle)
        .field("partcile2", &mouseDownUp::partcile2)
        .field("particle3", &mouseDownUp::particle3);
  }

  // A change of vehicle is asked for; the parade clears it when it starts one.
  static inline bool isfor = false;
  // The departing vehicle drives off; set by the first press of the parade.
  static inline bool istrans = false;

  engine::Ref<engine::SceneObject> particle, partcile2, particle3;

  void onPointerPress() override;
};

}  // namespace minigames
