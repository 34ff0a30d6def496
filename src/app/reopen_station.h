#pragma once
// Brings a strip scene back to the station whose game asked to be played
// again (PlayAgain::pendingStation): on start it presses, as a child would,
// the button of that station; stations count from 1.
#include <vector>

#include "engine/ui/button.h"
#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace app {

class ReopenStation : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<ReopenStation>& c) { c.field("stations", &ReopenStation::stations); }

  std::vector<engine::Ref<engine::Button>> stations;

  void start() override;
};

}  // namespace app
