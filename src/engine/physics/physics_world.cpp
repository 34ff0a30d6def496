#include "engine/physics/physics_world.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <initializer_list>
#include <limits>
#include <numbers>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/log.h"

// Plan: every sensing collider is a dynamic Box2D body with gravity scale 0,
// no sleep and one sensor fixture, so Box2D keeps a contact for every
// overlapping pair of enabled colliders and never applies a response. Those
// bodies never gain velocity; they move only through setTransform. Simulated
// bodies (physics_bodies.cpp) live in the same world with solid fixtures.
//
// Trigger enters come from the overlaps kept by physics_contacts.cpp: a pair
// touching at the end of a step that was not touching at the end of the one
// before. Dispatch runs after Box2D's step has returned, so handlers may
// change or destroy bodies.

namespace engine {
namespace {

constexpr float kUnlimited = std::numeric_limits<float>::infinity();
// Far enough to cross the whole usable world from any point in it.
constexpr float kMaxRayLength = 4 * PhysicsWorld::kMaxCoordinate;
// Sensing bodies never gain velocity, so while nothing is simulated Box2D's
// solver would only integrate zeros (and time every one-body island).
// Stepping zero time still finds new contacts and updates every overlap.
constexpr int kSensingIterations = 1;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

// The Box2D numbers of one shape at one scale, in body coordinates.
struct Geometry {
  ShapeKind kind = ShapeKind::Box;
  b2Vec2 center{0, 0};
  b2Vec2 halfSize{0, 0};
  float radius = 0;
};

struct Placement {
  b2Vec2 position{0, 0};
  float angleRadians = 0;
};

std::string listed(std::initializer_list<float> values) {
  std::string text = "(";
  for (float v : values) {
    if (text.size() > 1) text += ", ";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(v));
    text += buffer;
  }
  return text + ")";
}

[[gnu::cold, gnu::noinline]] void logUnusable(std::string_view operation, std::string_view what,
                                              std::initializer_list<float> values, float limit) {
  std::string line = "physics: " + std::string(operation) + " ignored: " + std::string(what) +
                     " " + listed(values) + " must be finite";
  if (limit != kUnlimited) line += " and within -1e6..1e6";
  log(line);
}

// Logs one line naming the first bad group of numbers; the caller then ignores the call.
inline bool usable(std::string_view operation, std::string_view what,
                   std::initializer_list<float> values, float limit = PhysicsWorld::kMaxCoordinate) {
  bool ok = true;
  for (float v : values) ok &= std::isfinite(v) && std::abs(v) <= limit;
  if (ok) [[likely]]
    return true;
  logUnusable(operation, what, values, limit);
  return false;
}

std::optional<Placement> placementOf(std::string_view operation, Vec2 position,
                                     float angleDegrees) {
  if (!usable(operation, "position", {position.x, position.y}) ||
      !usable(operation, "angle", {angleDegrees}, kUnlimited)) {
    return std::nullopt;
  }
  // A spinning owner's angle grows without bound; Box2D only needs it modulo
  // a turn. Within half a turn that is the angle itself (and the call is dear).
  float turn = std::abs(angleDegrees) <= 180.0f ? angleDegrees : std::remainder(angleDegrees, 360.0f);
  return Placement{{position.x, position.y}, turn * std::numbers::pi_v<float> / 180.0f};
}

std::optional<Geometry> geometryOf(std::string_view operation, const ShapeDef& shape,
                                   Vec2 scale) {
  if (!usable(operation, "scale", {scale.x, scale.y}, kUnlimited) ||
      !usable(operation, "shape offset", {shape.offset.x, shape.offset.y}) ||
      !usable(operation, "shape size", {shape.size.x, shape.size.y}) ||
      !usable(operation, "shape radius", {shape.radius})) {
    return std::nullopt;
  }
  Geometry g;
  g.kind = shape.kind;
  g.center = {shape.offset.x * scale.x, shape.offset.y * scale.y};
  g.halfSize = {std::abs(shape.size.x * scale.x) / 2, std::abs(shape.size.y * scale.y) / 2};
  g.radius = std::abs(shape.radius) * std::max(std::abs(scale.x), std::abs(scale.y));
  if (!usable(operation, "scaled shape (offset, half size, radius)",
              {g.center.x, g.center.y, g.halfSize.x, g.halfSize.y, g.radius})) {
    return std::nullopt;
  }
  return g;
}

bool sameGeometry(const ShapeDef& a, const ShapeDef& b) {
  return a.kind == b.kind && a.offset == b.offset && a.size == b.size && a.radius == b.radius;
}

void configure(b2BodyDef& def, const BodyDef& body) {
  static constexpr b2BodyType kTypes[] = {b2_staticBody, b2_kinematicBody, b2_dynamicBody};
  def.type = kTypes[static_cast<int>(body.type)];
  def.gravityScale = body.gravityScale;
  def.linearDamping = body.linearDamping;
  def.angularDamping = body.angularDamping;
  def.fixedRotation = body.fixedRotation;
  def.bullet = body.bullet;
}

// A simulated collider's fixture is solid unless it is a trigger.
void attachFixture(b2Body* body, const Geometry& g, bool isTrigger, const BodyDef* simulated) {
  b2FixtureDef def;
  def.isSensor = !simulated || isTrigger;
  def.density = simulated ? simulated->density : 0;
  if (simulated) {
    def.friction = simulated->friction;
    def.restitution = simulated->restitution;
  }
  b2PolygonShape box;
  b2CircleShape circle;
  if (g.kind == ShapeKind::Box) {
    box.SetAsBox(g.halfSize.x, g.halfSize.y, g.center, 0);
    // The skin keeps solid contacts stable; on sensors it would only make
    // triggers fire before the boxes visibly touch.
    if (def.isSensor) box.m_radius = 0;
    def.shape = &box;
  } else {
    circle.m_p = g.center;
    circle.m_radius = g.radius;
    def.shape = &circle;
  }
  body->CreateFixture(&def);
}

void rebuildFixture(b2Body* body, const Geometry& g, bool isTrigger, const BodyDef* simulated) {
  body->DestroyFixture(body->GetFixtureList());
  attachFixture(body, g, isTrigger, simulated);
}

std::uint32_t slotOf(b2Fixture* fixture) {
  return static_cast<std::uint32_t>(fixture->GetBody()->GetUserData().pointer);
}


class PointQuery final : public b2QueryCallback {
 public:
  PointQuery(b2Vec2 point, std::vector<std::uint32_t>& into) : slots(into), point_(point) {}
  bool ReportFixture(b2Fixture* fixture) override {
    if (fixture->TestPoint(point_)) slots.push_back(slotOf(fixture));
    return true;
  }
  std::vector<std::uint32_t>& slots;

 private:
  b2Vec2 point_;
};

// Box2D clips the ray at each reported fraction, so only nearer fixtures
// follow; equal fractions fall to the lower slot to keep results repeatable.
class NearestRayHit final : public b2RayCastCallback {
 public:
  float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2&,
                      float fraction) override {
    std::uint32_t s = slotOf(fixture);
    if (!hit || fraction < fraction_ || (fraction == fraction_ && s < slot)) {
      hit = true;
      slot = s;
      at = point;
      fraction_ = fraction;
    }
    return fraction;
  }
  bool hit = false;
  std::uint32_t slot = 0;
  b2Vec2 at{0, 0};

 private:
  float fraction_ = 1;
};

}  // namespace

PhysicsWorld::Slot* PhysicsWorld::live(BodyId id) {
  if (id.index >= slots_.size()) return nullptr;
  Slot& slot = slots_[id.index];
  return slot.body && slot.generation == id.generation ? &slot : nullptr;
}

const PhysicsWorld::Slot* PhysicsWorld::live(BodyId id) const {
  return const_cast<PhysicsWorld*>(this)->live(id);
}

bool PhysicsWorld::valid(BodyId id) const { return live(id) != nullptr; }

BodyId PhysicsWorld::create(const ShapeDef& shape, Vec2 position, float angleDegrees,
                            Vec2 scale) {
  return createBody(shape, position, angleDegrees, scale, nullptr);
}

BodyId PhysicsWorld::createBody(const ShapeDef& shape, Vec2 position, float angleDegrees, Vec2 scale,
                                const BodyDef* simulated) {
  auto placement = placementOf("create", position, angleDegrees);
  auto geometry = placement ? geometryOf("create", shape, scale) : std::nullopt;
  if (!geometry) return {};

  std::uint32_t index;
  if (free_.empty()) {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  } else {
    index = free_.back();
    free_.pop_back();
  }
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.position = placement->position;
  def.angle = placement->angleRadians;
  def.gravityScale = 0;
  def.allowSleep = false;
  def.enabled = shape.enabled;
  def.userData.pointer = index;
  if (simulated) configure(def, *simulated);
  Slot& slot = slots_[index];
  slot.body = world_->CreateBody(&def);
  attachFixture(slot.body, *geometry, shape.isTrigger, simulated);
  slot.simulated = simulated != nullptr;
  slot.def = simulated ? *simulated : BodyDef{};
  if (simulated) ++simulated_;
  slot.shape = shape;
  slot.position = position;
  slot.angleDegrees = angleDegrees;
  slot.scale = scale;
  ++live_;
  return {index, slot.generation};
}

void PhysicsWorld::destroy(BodyId id) {
  Slot* slot = live(id);
  if (!slot) return;
  if (slot->retired) {
    slot->retired = false;
    if (--retiredLive_ == 0) retired_.reset();
  } else {
    world_->DestroyBody(slot->body);
    if (slot->simulated) --simulated_;
  }
  slot->body = nullptr;
  slot->shape = {};
  slot->simulated = false;
  if (++slot->generation == 0) slot->generation = 1;
  free_.push_back(id.index);
  --live_;
}

void PhysicsWorld::retireAll() {
  if (live_ == 0 || retired_) return;
  retired_ = std::exchange(world_, makeWorld(gravity()));
  retiredLive_ = live_;
  simulated_ = 0;
  for (Slot& slot : slots_)
    if (slot.body) slot.retired = true;
  // Their contacts went with the world, without end callbacks.
  overlaps_.clear();
  changed_.clear();
}

void PhysicsWorld::setTransform(BodyId id, Vec2 position, float angleDegrees, Vec2 scale) {
  Slot* slot = live(id);
  if (!slot || slot->retired) return;
  auto placement = placementOf("setTransform", position, angleDegrees);
  if (!placement) return;
  bool rescaled = !(scale == slot->scale);
  auto geometry = rescaled ? geometryOf("setTransform", slot->shape, scale) : std::nullopt;
  if (rescaled && !geometry) return;

  if (rescaled) {
    rebuildFixture(slot->body, *geometry, slot->shape.isTrigger, slot->simulated ? &slot->def : nullptr);
    slot->scale = scale;
  }
  // A simulated body has moved on its own since the last push: always place it.
  if (slot->simulated || !(position == slot->position) || angleDegrees != slot->angleDegrees) {
    slot->body->SetTransform(placement->position, placement->angleRadians);
    slot->position = position;
    slot->angleDegrees = angleDegrees;
  }
}

void PhysicsWorld::setShape(BodyId id, const ShapeDef& shape) {
  Slot* slot = live(id);
  if (!slot || slot->retired) return;
  auto geometry = geometryOf("setShape", shape, slot->scale);
  if (!geometry) return;

  bool flipped = shape.isTrigger != slot->shape.isTrigger;
  bool rebuilt = !sameGeometry(shape, slot->shape) || (slot->simulated && flipped);
  if (rebuilt) rebuildFixture(slot->body, *geometry, shape.isTrigger, slot->simulated ? &slot->def : nullptr);
  if (shape.enabled != slot->shape.enabled) slot->body->SetEnabled(shape.enabled);
  slot->shape = shape;
  // A fixture made again lost its contacts; Box2D begins them afresh.
  if (flipped && !rebuilt) reconsiderOverlaps(id.index);
}

void PhysicsWorld::setEnabled(BodyId id, bool enabled) {
  Slot* slot = live(id);
  if (!slot || slot->shape.enabled == enabled) return;
  if (!slot->retired) slot->body->SetEnabled(enabled);
  slot->shape.enabled = enabled;
}

void PhysicsWorld::step(float dt, const TriggerCallback& onTriggerEnter) { step(dt, onTriggerEnter, nullptr); }

void PhysicsWorld::step(float dt, const TriggerCallback& onTriggerEnter, const CollisionCallback& onCollisionEnter) {
  if (!std::isfinite(dt) || dt < 0) {
    log("physics: step ignored: dt " + listed({dt}) + " must be finite and not negative");
    return;
  }
  if (simulated_ > 0)
    world_->Step(dt, kVelocityIterations, kPositionIterations);
  else
    world_->Step(0, kSensingIterations, kSensingIterations);
  // Named while the slots are as the step left them: handlers may reuse them.
  collectBegun();
  // Settled before dispatch so a handler that steps the world again sees
  // this step's state; swapped out (and back, keeping its storage) for the same reason.
  settleOverlaps();
  std::vector<Pair> started;
  started.swap(started_);
  if (onTriggerEnter) dispatch(started, onTriggerEnter);
  started.clear();
  if (started_.empty()) started_.swap(started);
  if (onCollisionEnter) dispatchCollisions(onCollisionEnter);
}

std::vector<void*> PhysicsWorld::overlapPoint(Vec2 point) const {
  std::vector<void*> users;
  overlapPoint(point, users);
  return users;
}

void PhysicsWorld::overlapPoint(Vec2 point, std::vector<void*>& users) const {
  users.clear();
  if (!usable("overlapPoint", "point", {point.x, point.y})) return;
  b2Vec2 p(point.x, point.y);
  querySlots_.clear();
  PointQuery query(p, querySlots_);
  b2AABB box;
  box.lowerBound = p;
  box.upperBound = p;
  world_->QueryAABB(&query, box);

  std::sort(querySlots_.begin(), querySlots_.end());
  for (std::uint32_t s : querySlots_) users.push_back(slots_[s].shape.user);
}

std::optional<PointHit> PhysicsWorld::raycast(Vec2 origin, Vec2 direction, float distance) const {
  if (!usable("raycast", "origin", {origin.x, origin.y}) ||
      !usable("raycast", "direction", {direction.x, direction.y}, kUnlimited)) {
    return std::nullopt;
  }
  if (std::isnan(distance) || distance < 0) {
    log("physics: raycast ignored: distance " + listed({distance}) + " must not be negative");
    return std::nullopt;
  }
  // A ray that starts inside a collider stops there at once; Box2D alone would miss it.
  std::vector<void*> inside = overlapPoint(origin);
  if (!inside.empty()) return PointHit{inside.front(), origin};

  // Scaled by the larger component first so huge or tiny directions normalise without overflow.
  float largest = std::max(std::abs(direction.x), std::abs(direction.y));
  if (largest == 0) return std::nullopt;
  Vec2 unit = direction / largest;
  unit = unit / unit.length();
  b2Vec2 from(origin.x, origin.y);
  Vec2 end = origin + unit * std::min(distance, kMaxRayLength);
  b2Vec2 to(end.x, end.y);
  if (to == from) return std::nullopt;

  NearestRayHit nearest;
  world_->RayCast(&nearest, from, to);
  if (!nearest.hit) return std::nullopt;
  return PointHit{slots_[nearest.slot].shape.user, {nearest.at.x, nearest.at.y}};
}

Rect PhysicsWorld::bounds(BodyId id) const {
  const Slot* slot = live(id);
  if (!slot) return {};
  const b2Transform& xf = slot->body->GetTransform();
  const b2Shape* shape = slot->body->GetFixtureList()->GetShape();
  b2Vec2 lower, upper;
  if (shape->GetType() == b2Shape::e_circle) {
    const auto* circle = static_cast<const b2CircleShape*>(shape);
    b2Vec2 c = b2Mul(xf, circle->m_p);
    b2Vec2 r(circle->m_radius, circle->m_radius);
    lower = c - r;
    upper = c + r;
  } else {
    // Built from the vertices: Box2D's own box bounds are padded for the broadphase.
    const auto* polygon = static_cast<const b2PolygonShape*>(shape);
    lower = upper = b2Mul(xf, polygon->m_vertices[0]);
    for (int i = 1; i < polygon->m_count; ++i) {
      b2Vec2 v = b2Mul(xf, polygon->m_vertices[i]);
      lower = b2Min(lower, v);
      upper = b2Max(upper, v);
    }
  }
  return {lower.x, lower.y, upper.x - lower.x, upper.y - lower.y};
}

}  // namespace engine
