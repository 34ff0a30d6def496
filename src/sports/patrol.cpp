/*
 * Steps the body towards one end by at most the speed times the fixed step, and swaps ends on
 * arrival.
 */
#include "sports/patrol.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace sports {

void Patrol::start() {
  body_ = getComponent<engine::RigidBody>();
  if (!body_) engine::log("Patrol on '" + object().path() + "': no RigidBody; it stays put");
}

void Patrol::fixedUpdate() {
  engine::RigidBody* body = body_.tryGet();
  if (!body) return;
  engine::Vec2 at = body->position();
  engine::Vec2 goal = outward_ ? to : from;
  engine::Vec2 way = goal - at;
  float reach = speed * runtime().time().fixedDeltaTime;
  float length = way.length();
  // At speed 2 and a 0.02 s step the reach is 0.04: a remaining 0.03 goes straight to the end
  // instead of past it.
  if (length <= reach) {
    outward_ = !outward_;
    body->moveTo(goal);
    return;
  }
  body->moveTo(at + way * (reach / length));
}

}  // namespace sports
