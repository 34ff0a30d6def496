/*
 * Mirrors collider components into the physics world lazily. sync() compares the remembered
 * transform version, trigger flag, dirty flag and enabled state with the present ones and sends
 * just the differences. The queries call sync() first, so their answers reflect the transform as
 * it stands. The box and circle classes contribute a ShapeDef, whose user pointer leads from a
 * body back to its collider.
 */
#include "engine/collider.h"

#include <cmath>

#include "engine/physics.h"
#include "engine/runtime.h"

namespace engine {

namespace {
unsigned transformStamp(const Transform& t) { return t.version(); }
}  // namespace

void Collider::awake() { runtime().physics().add(*this); }

void Collider::onEnable() { sync(); }

void Collider::onDisable() {
  if (body_) runtime().physics().world().setEnabled(body_, false);
  // Kept in step with the world, so that the next sync() of an active collider sees a difference
  // and enables the body again.
  lastEnabled_ = false;
}

void Collider::onDestroy() {
  if (body_) runtime().physics().world().destroy(body_);
  body_ = {};
  runtime().physics().remove(*this);
}

void Collider::sync() {
  PhysicsWorld& world = runtime().physics().world();
  const Transform& t = transform();
  Vec3 pos = t.position();
  Vec3 scale = t.lossyScale();
  bool on = isActiveAndEnabled();
  // Covers the first sync as well as a handle the world no longer accepts. The new body already
  // carries shape, transform and trigger, so the remembered values are set to match and the steps
  // below skip them.
  if (!body_ || !world.valid(body_)) {
    body_ = world.create(shapeDef(), pos.xy(), t.rotationZ(), scale.xy());
    pushedVersion_ = transformStamp(t);
    shapeDirty_ = false;
    // Taken as enabled at creation, so an inactive collider still reaches setEnabled(false) in the
    // last step.
    lastEnabled_ = true;
    pushedTrigger_ = isTrigger;
  }
  if (shapeDirty_ || pushedTrigger_ != isTrigger) {
    world.setShape(body_, shapeDef());
    shapeDirty_ = false;
    pushedTrigger_ = isTrigger;
  }
  if (pushedVersion_ != transformStamp(t)) {
    world.setTransform(body_, pos.xy(), t.rotationZ(), scale.xy());
    pushedVersion_ = transformStamp(t);
  }
  if (on != lastEnabled_) {
    world.setEnabled(body_, on);
    lastEnabled_ = on;
  }
}

Rect Collider::bounds() const {
  const_cast<Collider*>(this)->sync();
  return runtime().physics().world().bounds(body_);
}

bool Collider::overlapPoint(Vec2 world) const {
  const_cast<Collider*>(this)->sync();
  // Hits come back as the user pointers set in shapeDef(), so comparing addresses finds this
  // collider among overlapping ones.
  for (void* u : runtime().physics().world().overlapPoint(world))
    if (u == this) return true;
  return false;
}

ShapeDef BoxCollider::shapeDef() const {
  ShapeDef d;
  d.kind = ShapeKind::Box;
  d.offset = offset;
  d.size = size;
  d.isTrigger = isTrigger;
  d.user = const_cast<BoxCollider*>(this);
  return d;
}

ShapeDef CircleCollider::shapeDef() const {
  ShapeDef d;
  d.kind = ShapeKind::Circle;
  d.offset = offset;
  d.radius = radius;
  d.isTrigger = isTrigger;
  d.user = const_cast<CircleCollider*>(this);
  return d;
}

}  // namespace engine
