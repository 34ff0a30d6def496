#pragma once
// The solar system: a chosen planet is shown for 10 s, then every planet is
// hidden; the hiding repeats every 10 s from the first choice on, and every
// choice restarts the count.
#include <vector>

#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace minigames {

class SolarManager : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<SolarManager>& c) {
    c.field("planets", &SolarManager::planets)
        .op("SetactivePlanets", &SolarManager::SetactivePlanets)
        .state("timer", [](const SolarManager& s) { return s.timer; })
        .state("_startTimer", [](const SolarManager& s) { return s._startTimer; });
  }

  std::vector<engine::Ref<engine::SceneObject>> planets;
  bool _startTimer = false;
  float timer = 0;

  // Shows planet `value` and hides the others (all of them for a value
  // outside the list); restarts the 10 s timer either way.
  void SetactivePlanets(int value);

  void update() override;

 private:
  void hideAll();
};

}  // namespace minigames
