/*
 * Turns the component's fields into a BodyDef and carries poses between the physics world and the
 * transform. Calls go through the object's first collider, which holds the body id; without one
 * they reach the world with an empty id. beforeStep() rebuilds the body if a field was edited, and
 * afterStep() keeps the last two poses. update() draws a blend of them or, if the transform was
 * moved on purpose, places the body there.
 */
#include "engine/physics/rigid_body.h"

#include <algorithm>

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/core/runtime.h"

namespace engine {

void RigidBody::reflect(ClassBuilder<RigidBody>& c) {
  using R = RigidBody;
  c.field("bodyType", &R::bodyType)
      .field("density", &R::density)
      .field("friction", &R::friction)
      .field("restitution", &R::restitution)
      .field("linearDamping", &R::linearDamping)
      .field("angularDamping", &R::angularDamping)
      .field("gravityScale", &R::gravityScale)
      .field("fixedRotation", &R::fixedRotation)
      .field("bullet", &R::bullet)
      .field("interpolate", &R::interpolate)
      .refuse([](const R& body) { return bodyDefProblem(body.definition()); });
}

// Filled by position, so the order must match the members of BodyDef; two swapped floats would
// still compile.
BodyDef RigidBody::definition() const {
  return {bodyType, density, friction, restitution, linearDamping, angularDamping, gravityScale, fixedRotation, bullet};
}

Collider* RigidBody::collider() const {
  // A Ref to a destroyed collider reads as false, so the lookup then runs again.
  if (!collider_) collider_ = getComponent<Collider>();
  return collider_.tryGet();
}

PhysicsWorld& RigidBody::world() const { return runtime().physics().world(); }

BodyId RigidBody::body() const {
  Collider* c = collider();
  return c ? c->body() : BodyId{};
}

Vec2 RigidBody::position() const { return world().pose(body()).position; }
float RigidBody::rotation() const { return world().pose(body()).angleDegrees; }
Vec2 RigidBody::velocity() const { return world().velocity(body()); }
void RigidBody::setVelocity(Vec2 v) { world().setVelocity(body(), v); }
float RigidBody::angularVelocity() const { return world().angularVelocity(body()); }
void RigidBody::setAngularVelocity(float d) { world().setAngularVelocity(body(), d); }
void RigidBody::addForce(Vec2 f) { world().applyForce(body(), f); }
void RigidBody::addImpulse(Vec2 i) { world().applyImpulse(body(), i); }

void RigidBody::moveTo(Vec2 target) {
  float step = runtime().time().fixedDeltaTime;
  // With a step of 0.02 s, a target 0.1 units away gives 5 units per second.
  setVelocity((target - position()) / step);
}

void RigidBody::teleport(Vec2 p, bool stop) {
  Vec3 at = transform().position();
  transform().setPosition({p.x, p.y, at.z});
  // The transform is written first because sync() pushes it to the body; resetPoses() below then
  // makes both ends of the blend equal.
  if (Collider* c = collider()) c->sync();
  if (stop) {
    setVelocity({0, 0});
    setAngularVelocity(0);
  }
  resetPoses();
}

// The collider may already have made a sensing body; it becomes a simulated one.
void RigidBody::awake() {
  runtime().physics().add(*this);
  applied_ = definition();
  if (Collider* c = collider()) c->rebuildBody();
  resetPoses();
}

void RigidBody::beforeStep() { applyDefinition(); }
void RigidBody::apply() { runtime().physics().refresh(*this); }

void RigidBody::applyDefinition() {
  BodyDef now = definition();
  if (now == applied_) return;
  applied_ = now;
  Collider* c = collider();
  if (!c) return;
  // Read before the rebuild, since the new body does not carry the old one's velocity.
  Vec2 v = velocity();
  float spin = angularVelocity();
  c->rebuildBody();
  setVelocity(v);
  setAngularVelocity(spin);
  resetPoses();
}

void RigidBody::onDestroy() {
  runtime().physics().remove(*this);
  if (Collider* c = collider(); c && c->alive()) c->rebuildBody();
}

void RigidBody::resetPoses() {
  current_ = previous_ = world().pose(body());
}

void RigidBody::afterStep() {
  if (bodyType == BodyType::Static) return;
  BodyId id = body();
  if (!world().simulated(id)) return;
  previous_ = current_;
  current_ = world().pose(id);
  if (!interpolate) draw(current_);
}

// A transform moved on purpose since the last write places the body instead.
void RigidBody::update() {
  Collider* c = collider();
  if (!interpolate || bodyType == BodyType::Static || !c || !world().simulated(c->body())) return;
  if (c->transformMoved()) {
    c->sync();
    resetPoses();
    return;
  }
  const Time& t = runtime().time();
  // Share of a step passed since the last fixed one: 0.005 s into a 0.02 s step gives 0.25, so x
  // going from 1 to 2 is drawn at 1.25. The clamp keeps the drawing between the two poses.
  float alpha = std::clamp(static_cast<float>((t.time - t.fixedTime) / t.fixedDeltaTime), 0.f, 1.f);
  Vec2 from = previous_.position;
  draw({from + (current_.position - from) * alpha,
        lerp(previous_.angleDegrees, current_.angleDegrees, alpha)});
}

void RigidBody::draw(const Pose& pose) {
  Collider* c = collider();
  if (!c) return;
  Vec3 at = transform().position();
  transform().setPosition({pose.position.x, pose.position.y, at.z});
  if (!fixedRotation) transform().setRotationZ(pose.angleDegrees);
  // Marks the written pose as known; otherwise update() would take it for a move on purpose and
  // push it into the body.
  c->adoptTransform();
}

}  // namespace engine
