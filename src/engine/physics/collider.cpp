#include "engine/physics/collider.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/core/runtime.h"

namespace engine {

namespace {
unsigned transformStamp(const Transform& t) { return t.version(); }
}  // namespace

TriggerFlag& TriggerFlag::operator=(bool on) {
  if (on == on_) return *this;
  on_ = on;
  owner_.changed();
  return *this;
}

void Collider::awake() {
  physics_ = &runtime().physics();
  physics_->add(*this);
  transform().addWatcher(*this);
}

void Collider::transformChanged() { changed(); }

// Reached on every move of the transform or an ancestor: one already queued stops here.
void Collider::changed() {
  if (listing_.registered != kNowhere && listing_.pending == kNowhere) physics_->queue(*this);
}

void Collider::onEnable() { sync(); }

void Collider::onDisable() {
  if (body_) runtime().physics().world().setEnabled(body_, false);
  lastEnabled_ = false;
}

void Collider::onDestroy() {
  if (body_) runtime().physics().world().destroy(body_);
  body_ = {};
  transform().removeWatcher(*this);
  runtime().physics().remove(*this);
}

namespace {
// A body definition Box2D would refuse leaves the collider sensing.
BodyId createFor(Collider& c, PhysicsWorld& world, const ShapeDef& shape, Vec2 pos, float angle, Vec2 scale) {
  RigidBody* rb = c.object().getComponent<RigidBody>();
  if (!rb) return world.create(shape, pos, angle, scale);
  BodyDef def = rb->definition();
  if (std::string bad = bodyDefProblem(def); !bad.empty()) {
    log("RigidBody on '" + c.object().path() + "': " + bad + "; the collider only senses");
    return world.create(shape, pos, angle, scale);
  }
  return world.create(shape, pos, angle, scale, def);
}
}  // namespace

void Collider::sync() { sync(runtime().physics().world()); }

void Collider::sync(PhysicsWorld& world) {
  const Transform& t = object().transform();
  const unsigned stamp = transformStamp(t);
  const bool on = isActiveAndEnabled();
  // Reached for every collider that may have changed: unchanged ones stop
  // here. Only this collider destroys its body, so a set id is a live one.
  if (body_ && !shapeDirty_ && pushedTrigger_ == isTrigger && pushedVersion_ == stamp && on == lastEnabled_)
    return;
  Vec3 pos = t.position();
  Vec3 scale = t.lossyScale();
  if (!body_ || !world.valid(body_)) {
    body_ = createFor(*this, world, shapeDef(), pos.xy(), t.rotationZ(), scale.xy());
    pushedVersion_ = stamp;
    shapeDirty_ = false;
    lastEnabled_ = true;
    pushedTrigger_ = isTrigger;
  }
  if (shapeDirty_ || pushedTrigger_ != isTrigger) {
    world.setShape(body_, shapeDef());
    shapeDirty_ = false;
    pushedTrigger_ = isTrigger;
  }
  if (pushedVersion_ != stamp) {
    world.setTransform(body_, pos.xy(), t.rotationZ(), scale.xy());
    pushedVersion_ = stamp;
  }
  if (on != lastEnabled_) {
    world.setEnabled(body_, on);
    lastEnabled_ = on;
  }
  // Made enabled before its first on enable: should its object be made
  // inactive first, no on disable comes, so the next pass looks again.
  if (lastEnabled_ && !state().enabledCalled) changed();
}

void Collider::shapeChanged() {
  shapeDirty_ = true;
  changed();
}

bool Collider::transformMoved() const { return pushedVersion_ != transformStamp(transform()); }

void Collider::adoptTransform() { pushedVersion_ = transformStamp(transform()); }

void Collider::rebuildBody() {
  if (body_) runtime().physics().world().destroy(body_);
  body_ = {};
  if (isActiveAndEnabled()) sync();
  else changed();  // made again, disabled, at the next step or query
}

Rect Collider::bounds() const {
  const_cast<Collider*>(this)->sync();
  return runtime().physics().world().bounds(body_);
}

bool Collider::overlapPoint(Vec2 world) const {
  const_cast<Collider*>(this)->sync();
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
