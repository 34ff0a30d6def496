/*
 * Supplies the probe's two script operations, one that keeps and logs its arguments and one that
 * switches a button, and adds the class to the global registry a single time per process.
 */
#include "replay_probe.h"

#include <mutex>
#include <sstream>

#include "engine/core/log.h"

namespace scenarios {

void ReplayProbe::Place(float x, int y) {
  speed = x;
  count = y;
  std::ostringstream line;
  line << "Place " << x << " " << y;
  engine::log(line.str());
}

void ReplayProbe::SetInteractable(engine::SceneObject* button, bool on) {
  // A null object, or one with no Button, is passed over without an error.
  if (auto* b = button ? button->getComponent<engine::Button>() : nullptr) b->interactable = on;
}

void registerReplayProbe() {
  static std::once_flag once;
  std::call_once(once, [] { engine::Registry::global().add<ReplayProbe>("ReplayProbe"); });
}

}  // namespace scenarios
