/*
 * Turns the object along its velocity and leaves the last rotation in place once the body is slow.
 */
#include "sports/point_along_flight.h"

#include <cmath>

#include "engine/core/scene_object.h"

namespace sports {

void PointAlongFlight::start() { body_ = getComponent<engine::RigidBody>(); }

void PointAlongFlight::update() {
  engine::RigidBody* body = body_.tryGet();
  if (!body) return;
  const engine::Vec2 v = body->velocity();
  if (!(v.length() > minSpeed)) return;
  constexpr float kDegrees = 180.f / 3.14159265f;
  // With pointsAt 90, flying right (0 degrees) gives a rotation of -90 and flying straight up
  // gives 0.
  transform().setRotationZ(std::atan2(v.y, v.x) * kDegrees - pointsAt);
}

}  // namespace sports
