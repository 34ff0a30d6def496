#include "minigames/solar/solar_manager.h"

#include "engine/core/runtime.h"

namespace minigames {

namespace {
constexpr float kShowSeconds = 10;
}

void SolarManager::SetactivePlanets(int value) {
  timer = 0;
  _startTimer = true;
  for (int i = 0; i < static_cast<int>(planets.size()); ++i)
    if (auto* planet = planets[static_cast<std::size_t>(i)].tryGet()) planet->setActive(i == value);
}

void SolarManager::hideAll() {
  for (auto& planet : planets)
    if (planet) planet->setActive(false);
}

void SolarManager::update() {
  if (!_startTimer) return;
  timer += runtime().time().deltaTime;
  if (timer < kShowSeconds) return;
  hideAll();
  // Only the count is reset; `_startTimer` stays set, which makes the hiding repeat.
  timer = 0;
}

}  // namespace minigames
