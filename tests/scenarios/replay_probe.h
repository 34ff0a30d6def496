#pragma once
// A component for scenario scripts only: fields of every kind a script
// inspects and an operation of several arguments.
#include <string>

#include "engine/ui/button.h"
#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace scenarios {

class ReplayProbe : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<ReplayProbe>& c) {
    c.field("count", &ReplayProbe::count)
        .field("speed", &ReplayProbe::speed)
        .field("label", &ReplayProbe::label)
        .field("target", &ReplayProbe::target)
        .field("gate", &ReplayProbe::gate)
        .op("Place", &ReplayProbe::Place)
        .op("SetInteractable", &ReplayProbe::SetInteractable);
  }

  int count = 0;
  float speed = 0;
  std::string label;
  engine::Ref<engine::SceneObject> target;
  engine::Ref<engine::Button> gate;

  // Logs its arguments and keeps them in count and speed.
  void Place(float x, int y);
  void SetInteractable(engine::SceneObject* button, bool on);
};

// Registers ReplayProbe once.
void registerReplayProbe();

}  // namespace scenarios
