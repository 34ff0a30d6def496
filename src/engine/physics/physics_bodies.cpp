/*
 * Gives the world's solid bodies their checked creation, reads and writes. Creation validates the
 * body numbers before anything is allocated, then hands over to createBody. Later calls look the
 * id up again, so a stale id reads as zeros or makes a write do nothing. Writes also refuse
 * non-finite numbers with a log line, since a NaN would spread through the solver. Angles are
 * degrees outside and radians inside Box2D.
 */
#include <box2d/box2d.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "engine/core/log.h"
#include "engine/physics/physics_world.h"

// Simulated bodies of the physics world: their creation and what components
// may read and set on them (the solid contacts they begin are in
// physics_contacts.cpp).

namespace engine {

namespace {

// Degrees per radian: multiply on the way out of Box2D, divide on the way in, so 90 degrees per
// second is stored as about 1.571.
constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;

bool finite(std::initializer_list<float> values) {
  for (float v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

std::string problem(const char* key, const char* rule, float value) {
  char got[32];
  std::snprintf(got, sizeof got, "%g", static_cast<double>(value));
  return std::string("key '") + key + "': " + rule + " (got " + got + ")";
}

}  // namespace

// Returns the first broken rule, or an empty string when the numbers are usable. The isfinite
// tests are needed because NaN compares false with everything and would pass the range checks. A
// restitution of 1.5 gives "key 'restitution': must lie between 0 and 1 (got 1.5)".
std::string bodyDefProblem(const BodyDef& def) {
  if (!std::isfinite(def.density) || def.density < 0) return problem("density", "must be 0 or more", def.density);
  if (!std::isfinite(def.friction) || def.friction < 0) return problem("friction", "must be 0 or more", def.friction);
  if (!std::isfinite(def.restitution) || def.restitution < 0 || def.restitution > 1)
    return problem("restitution", "must lie between 0 and 1", def.restitution);
  if (!std::isfinite(def.linearDamping) || def.linearDamping < 0)
    return problem("linearDamping", "must be 0 or more", def.linearDamping);
  if (!std::isfinite(def.angularDamping) || def.angularDamping < 0)
    return problem("angularDamping", "must be 0 or more", def.angularDamping);
  if (!std::isfinite(def.gravityScale) || std::abs(def.gravityScale) > 1000)
    return problem("gravityScale", "must lie between -1000 and 1000", def.gravityScale);
  return "";
}

BodyId PhysicsWorld::create(const ShapeDef& shape, Vec2 position, float angleDegrees, Vec2 scale,
                            const BodyDef& body) {
  if (std::string bad = bodyDefProblem(body); !bad.empty()) {
    log("physics: create ignored: body " + bad);
    return {};
  }
  // The non-null pointer is what makes the body simulated; createBody copies the definition into
  // the slot, so it need not outlive this call.
  return createBody(shape, position, angleDegrees, scale, &body);
}

// Sensing bodies are turned away too: they must not gain velocity, because the world steps with
// zero time while nothing is simulated.
PhysicsWorld::Slot* PhysicsWorld::liveSimulated(BodyId id) {
  Slot* slot = live(id);
  return slot && slot->simulated ? slot : nullptr;
}

const PhysicsWorld::Slot* PhysicsWorld::liveSimulated(BodyId id) const {
  return const_cast<PhysicsWorld*>(this)->liveSimulated(id);
}

bool PhysicsWorld::simulated(BodyId id) const { return liveSimulated(id) != nullptr; }

// Works for sensing bodies as well. The angle is Box2D's own, so a body placed at 450 degrees
// reads back as about 90.
Pose PhysicsWorld::pose(BodyId id) const {
  const Slot* slot = live(id);
  if (!slot) return {};
  b2Vec2 p = slot->body->GetPosition();
  return {{p.x, p.y}, slot->body->GetAngle() * kDegrees};
}

Vec2 PhysicsWorld::velocity(BodyId id) const {
  const Slot* slot = liveSimulated(id);
  if (!slot) return {};
  b2Vec2 v = slot->body->GetLinearVelocity();
  return {v.x, v.y};
}

float PhysicsWorld::angularVelocity(BodyId id) const {
  const Slot* slot = liveSimulated(id);
  return slot ? slot->body->GetAngularVelocity() * kDegrees : 0.f;
}

void PhysicsWorld::setVelocity(BodyId id, Vec2 v) {
  Slot* slot = liveSimulated(id);
  if (!slot) return;
  if (!finite({v.x, v.y})) {
    log("physics: setVelocity ignored: the velocity must be finite");
    return;
  }
  slot->body->SetLinearVelocity({v.x, v.y});
}

void PhysicsWorld::setAngularVelocity(BodyId id, float degreesPerSecond) {
  Slot* slot = liveSimulated(id);
  if (!slot) return;
  if (!finite({degreesPerSecond})) {
    log("physics: setAngularVelocity ignored: the speed must be finite");
    return;
  }
  slot->body->SetAngularVelocity(degreesPerSecond / kDegrees);
}

void PhysicsWorld::applyForce(BodyId id, Vec2 f) {
  Slot* slot = liveSimulated(id);
  if (!slot) return;
  if (!finite({f.x, f.y})) {
    log("physics: applyForce ignored: the force must be finite");
    return;
  }
  // Acts over the next step and adds to other forces applied before it; true wakes the body.
  slot->body->ApplyForceToCenter({f.x, f.y}, true);
}

void PhysicsWorld::applyImpulse(BodyId id, Vec2 impulse) {
  Slot* slot = liveSimulated(id);
  if (!slot) return;
  if (!finite({impulse.x, impulse.y})) {
    log("physics: applyImpulse ignored: the impulse must be finite");
    return;
  }
  // Changes the velocity at once, by impulse divided by mass.
  slot->body->ApplyLinearImpulseToCenter({impulse.x, impulse.y}, true);
}

void PhysicsWorld::setGravity(Vec2 g) {
  if (!finite({g.x, g.y})) {
    log("physics: setGravity ignored: gravity must be finite");
    return;
  }
  world_->SetGravity({g.x, g.y});
}

// retireAll reads this to carry the setting into the replacement world.
Vec2 PhysicsWorld::gravity() const {
  b2Vec2 g = world_->GetGravity();
  return {g.x, g.y};
}

}  // namespace engine
