/*
 * Counts the time a pointer stays down and fires onHeld once when holdSeconds is reached.
 */
#include "minigames/painting/hold_button.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"

namespace minigames {

std::string HoldButton::configurationProblem() const {
  // Above 0 also keeps the division in update() valid.
  if (!(std::isfinite(holdSeconds) && holdSeconds > 0 && holdSeconds <= 10))
    return "key 'holdSeconds': above 0 and at most 10 seconds";
  return "";
}

void HoldButton::showProgress(float share) {
  if (engine::Image* image = progress.tryGet()) image->fillAmount = std::clamp(share, 0.f, 1.f);
}

void HoldButton::onPointerDown(const engine::PointerEventData&) {
  holding_ = true;
  held_ = 0;
  showProgress(0);
}

void HoldButton::onPointerUp(const engine::PointerEventData&) {
  holding_ = false;
  showProgress(0);
}

// Disabling counts as letting go, so no hold resumes later.
void HoldButton::onDisable() {
  holding_ = false;
  showProgress(0);
}

void HoldButton::update() {
  if (!holding_) return;
  held_ += runtime().time().deltaTime;
  showProgress(held_ / holdSeconds);
  if (held_ < holdSeconds) return;
  // Cleared before the callbacks run; firing again takes a new press.
  holding_ = false;
  showProgress(0);
  onHeld.invoke();
}

}  // namespace minigames
