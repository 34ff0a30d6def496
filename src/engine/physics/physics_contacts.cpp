#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/core/log.h"
#include "engine/physics/physics_world.h"

// What the physics world learns from Box2D's contact callbacks: the trigger
// overlaps and the solid contacts that begin.
//
// Trigger overlaps. Box2D calls begin and end as a contact starts and stops
// touching, from inside its step, and end also when a body or fixture goes
// or is disabled. The world keeps the touching pairs with a trigger among
// them, sorted, and after each step reports those that were not touching at
// the end of the step before. A pair that ends and begins again between two
// step ends (a fixture made again for a scale tween, a body disabled and
// enabled) is still touching at both ends and is not reported again: an end
// only marks the pair, and the step drops what is still marked. Only the
// pairs that changed are looked at, not the whole list.
//
// Solid contacts. Box2D reports a begin from inside its step; only slot
// numbers and the closing speed are noted there (velocities are still those
// before the solver resolves the impact). The world names the pairs by id
// right after the step and delivers them once the step has returned, so a
// handler may change or destroy bodies.

namespace engine {

namespace {

std::uint32_t bodySlotOf(b2Fixture* fixture) {
  return static_cast<std::uint32_t>(fixture->GetBody()->GetUserData().pointer);
}

struct RawBegun {
  std::uint32_t a = 0, b = 0;
  ContactInfo contact;
};

ContactInfo contactOf(b2Contact* contact) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  b2WorldManifold manifold;
  contact->GetWorldManifold(&manifold);
  int points = contact->GetManifold()->pointCount;
  b2Vec2 at = points > 0 ? manifold.points[0] : fa->GetBody()->GetPosition();
  if (points > 1) at = 0.5f * (manifold.points[0] + manifold.points[1]);
  b2Vec2 va = fa->GetBody()->GetLinearVelocityFromWorldPoint(at);
  b2Vec2 vb = fb->GetBody()->GetLinearVelocityFromWorldPoint(at);
  float closing = std::abs(b2Dot(vb - va, manifold.normal));
  return {{at.x, at.y}, {manifold.normal.x, manifold.normal.y}, closing};
}

}  // namespace

class WorldListener final : public b2ContactListener {
 public:
  explicit WorldListener(PhysicsWorld& world) : world_(world) {}

  void BeginContact(b2Contact* contact) override {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    // A trigger's fixture is always a sensor, so solid pairs hold none.
    if (fa->IsSensor() || fb->IsSensor())
      world_.overlapBegan(bodySlotOf(fa), bodySlotOf(fb));
    else
      raw.push_back({bodySlotOf(fa), bodySlotOf(fb), contactOf(contact)});
  }
  void EndContact(b2Contact* contact) override {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    if (fa->IsSensor() || fb->IsSensor()) world_.overlapEnded(bodySlotOf(fa), bodySlotOf(fb));
  }

  std::vector<RawBegun> raw;

 private:
  PhysicsWorld& world_;
};

// Made here, where the listener is a complete type.
PhysicsWorld::PhysicsWorld() : world_(makeWorld({0, -9.81f})) {}

PhysicsWorld::~PhysicsWorld() = default;

std::unique_ptr<b2World> PhysicsWorld::makeWorld(Vec2 gravity) {
  if (!listener_) listener_ = std::make_unique<WorldListener>(*this);
  auto world = std::make_unique<b2World>(b2Vec2(gravity.x, gravity.y));
  world->SetAllowSleeping(false);
  world->SetContinuousPhysics(true);
  world->SetContactListener(listener_.get());
  return world;
}

PhysicsWorld::Pair PhysicsWorld::pairOf(std::uint32_t slotA, std::uint32_t slotB) const {
  std::uint64_t ka = pack({slotA, slots_[slotA].generation});
  std::uint64_t kb = pack({slotB, slots_[slotB].generation});
  return ka < kb ? Pair{ka, kb} : Pair{kb, ka};
}

bool PhysicsWorld::eitherTrigger(std::uint32_t slotA, std::uint32_t slotB) const {
  return slots_[slotA].shape.isTrigger || slots_[slotB].shape.isTrigger;
}

namespace {
template <class List, class Pair>
auto findPair(List& list, const Pair& pair) {
  auto it = std::lower_bound(list.begin(), list.end(), pair, [](const auto& o, const Pair& p) { return o.pair < p; });
  return it != list.end() && it->pair == pair ? it : list.end();
}
}  // namespace

void PhysicsWorld::overlapBegan(std::uint32_t slotA, std::uint32_t slotB) {
  if (!eitherTrigger(slotA, slotB)) return;
  Pair pair = pairOf(slotA, slotB);
  auto it = std::lower_bound(overlaps_.begin(), overlaps_.end(), pair,
                             [](const Overlap& o, const Pair& p) { return o.pair < p; });
  if (it != overlaps_.end() && it->pair == pair)
    it->touching = true;
  else
    overlaps_.insert(it, Overlap{pair});
  changed_.push_back(pair);
}

void PhysicsWorld::overlapEnded(std::uint32_t slotA, std::uint32_t slotB) {
  Pair pair = pairOf(slotA, slotB);
  auto it = findPair(overlaps_, pair);
  if (it == overlaps_.end()) return;
  it->touching = false;
  changed_.push_back(pair);
}

void PhysicsWorld::reconsiderOverlaps(std::uint32_t slot) {
  for (b2ContactEdge* edge = slots_[slot].body->GetContactList(); edge; edge = edge->next) {
    if (!edge->contact->IsTouching()) continue;
    std::uint32_t other = bodySlotOf(edge->contact->GetFixtureA()) == slot ? bodySlotOf(edge->contact->GetFixtureB())
                                                                        : bodySlotOf(edge->contact->GetFixtureA());
    if (eitherTrigger(slot, other))
      overlapBegan(slot, other);
    else
      overlapEnded(slot, other);
  }
}

void PhysicsWorld::settleOverlaps() {
  started_.clear();
  std::sort(changed_.begin(), changed_.end());
  changed_.erase(std::unique(changed_.begin(), changed_.end()), changed_.end());
  for (const Pair& pair : changed_) {
    auto it = findPair(overlaps_, pair);
    if (it == overlaps_.end()) continue;
    if (!it->touching) {
      overlaps_.erase(it);
    } else if (!it->settled) {
      it->settled = true;
      started_.push_back(pair);
    }
  }
  changed_.clear();
}

void PhysicsWorld::collectBegun() {
  auto& raw = listener_->raw;
  begun_.clear();
  for (const RawBegun& r : raw)
    begun_.push_back({pack({r.a, slots_[r.a].generation}), pack({r.b, slots_[r.b].generation}), r.contact});
  raw.clear();
}

namespace {

// One failing handler must not cost the other pairs their events.
template <class Handler>
void callGuarded(const char* what, Handler&& handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    log(std::string("physics: ") + what + " handler failed: " + e.what());
  } catch (...) {
    log(std::string("physics: ") + what + " handler failed with an unknown exception");
  }
}

}  // namespace

void PhysicsWorld::dispatch(const std::vector<Pair>& started,
                            const std::function<void(void*, void*)>& onTriggerEnter) {
  for (const Pair& pair : started) {
    // An earlier handler may have destroyed or disabled either collider.
    const Slot* a = live(unpack(pair.a));
    const Slot* b = live(unpack(pair.b));
    if (!a || !b || !a->shape.enabled || !b->shape.enabled) continue;
    // Copied out: the handler may create bodies and move the slots.
    void* userA = a->shape.user;
    void* userB = b->shape.user;
    callGuarded("trigger enter", [&] { onTriggerEnter(userA, userB); });
  }
}

void PhysicsWorld::dispatchCollisions(const CollisionCallback& onCollisionEnter) {
  // Swapped out (and back, keeping its storage): a handler may step again.
  std::vector<Begun> begun;
  begun.swap(begun_);
  for (const Begun& b : begun) {
    const Slot* a = live(unpack(b.a));
    const Slot* other = live(unpack(b.b));
    if (!a || !other || !a->shape.enabled || !other->shape.enabled) continue;
    void* userA = a->shape.user;
    void* userB = other->shape.user;
    callGuarded("collision enter", [&] { onCollisionEnter(userA, userB, b.contact); });
  }
  begun.clear();
  if (begun_.empty()) begun_.swap(begun);
}

}  // namespace engine
