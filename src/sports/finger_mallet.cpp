/*
 * Clamps the held pointer's world point to the mallet's area and sends the body towards it in each
 * physics step.
 */
#include "sports/finger_mallet.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/ui/ui_events.h"
#include "sports/pointer.h"

namespace sports {

void FingerMallet::start() {
  body_ = getComponent<engine::RigidBody>();
  if (!body_) engine::log("FingerMallet on '" + object().path() + "': no RigidBody; the mallet cannot move");
  target_ = transform().position().xy();
}

void FingerMallet::fixedUpdate() {
  engine::RigidBody* body = body_.tryGet();
  if (!body) return;
  auto& rt = runtime();
  // While the finger is held over the UI, or without a main camera, target_ keeps its last value
  // and the mallet still heads there.
  if (rt.input().held() && !rt.ui().pointerOverUi())
    if (auto at = pointerWorld(rt))
      target_ = {std::clamp(at->x, areaMin.x, areaMax.x), std::clamp(at->y, areaMin.y, areaMax.y)};
  // Held still when the finger lifts: moveTo the current place stops it.
  if (!rt.input().held()) target_ = body->position();
  body->moveTo(target_);
}

}  // namespace sports
