/*
 * Filters what enters the trigger by tag, direction and shot state, then reports a goal to the
 * bindings and the match.
 */
#include "sports/goal_zone.h"

#include "engine/physics/rigid_body.h"
#include "engine/core/scene_object.h"
#include "sports/flick_shot.h"

namespace sports {

void GoalZone::onTriggerEnter(engine::Collider& other) {
  engine::SceneObject& ball = other.object();
  if (ball.tag() != ballTag) return;
  if (onlyFalling) {
    auto* body = ball.getComponent<engine::RigidBody>();
    if (!body || body->velocity().y >= 0) return;
  }
  if (auto* shot = ball.getComponent<FlickShot>()) {
    // A ball whose shot has settled no longer counts; a ball without a FlickShot skips this test.
    if (!shot->inFlight()) return;
    shot->scored();
  }
  onGoal.invoke();
  if (auto* m = match.tryGet()) m->Goal(side);
}

}  // namespace sports
