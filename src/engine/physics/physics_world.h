#pragma once
// The collision world of one scene. A plain collider only senses: nothing
// pushes it, and its owner moves it by pushing its transform. A collider
// created with a body definition is simulated: Box2D moves it and its solid
// fixture collides. The world reports trigger overlaps and solid contacts
// as they start and answers point queries and ray casts.
#include <compare>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/physics/body_def.h"
#include "engine/core/math.h"

class b2World;
class b2Body;
class b2Contact;

namespace engine {

class WorldListener;

// Names one body; reads as false when default-made and goes stale when its
// body is destroyed, even if the slot is reused.
struct BodyId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  explicit operator bool() const { return generation != 0; }
  bool operator==(const BodyId&) const = default;
};

enum class ShapeKind { Box, Circle };

struct ShapeDef {
  ShapeKind kind = ShapeKind::Box;
  Vec2 offset{};       // local offset of the shape centre
  Vec2 size{1, 1};     // box size (local units)
  float radius = 0.5f; // circle radius (local units); scaled by the larger scale axis
  bool isTrigger = false;
  bool enabled = true;
  void* user = nullptr;  // the owning collider component
};

struct Pose {
  Vec2 position{};
  float angleDegrees = 0;
};

struct PointHit {
  void* user = nullptr;
  Vec2 point{};
};

class PhysicsWorld {
 public:
  // Lengths and coordinates that reach the world must lie within this range.
  static constexpr float kMaxCoordinate = 1.0e6f;

  PhysicsWorld();
  ~PhysicsWorld();
  // Box2D's contact listener points back at the world, so it stays where it is made.
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  using TriggerCallback = std::function<void(void* a, void* b)>;
  using CollisionCallback = std::function<void(void* a, void* b, const ContactInfo& contact)>;

  // Returns an id that reads as false when the numbers are refused.
  BodyId create(const ShapeDef& shape, Vec2 position, float angleDegrees, Vec2 scale);
  // A simulated body (physics_bodies.cpp); also refused when bodyDefProblem
  // names a problem.
  BodyId create(const ShapeDef& shape, Vec2 position, float angleDegrees, Vec2 scale, const BodyDef& body);
  // Stale ids are ignored.
  void destroy(BodyId id);
  bool valid(BodyId id) const;
  // Pushes the owner's transform; rebuilds the fixture when the scale changed.
  void setTransform(BodyId id, Vec2 position, float angleDegrees, Vec2 scale);
  // Replaces the shape; the fixture is rebuilt only when its geometry changed.
  void setShape(BodyId id, const ShapeDef& shape);
  void setEnabled(BodyId id, bool enabled);

  // Advances the world, then calls onTriggerEnter(a, b) once for every pair of
  // enabled colliders that started to overlap with at least one a trigger.
  // The callback may create, change or destroy bodies. Nothing moves by itself,
  // so dt is only checked: a non-finite or negative one is refused.
  void step(float dt, const TriggerCallback& onTriggerEnter);
  // The same, advancing simulated bodies by dt when there are any, then
  // calling onCollisionEnter once for every pair of solid fixtures that began
  // to touch in this step, after the trigger enters.
  void step(float dt, const TriggerCallback& onTriggerEnter, const CollisionCallback& onCollisionEnter);

  // Simulated bodies (ignored, or zero, for stale ids and sensing colliders).
  bool simulated(BodyId id) const;
  Pose pose(BodyId id) const;
  Vec2 velocity(BodyId id) const;
  void setVelocity(BodyId id, Vec2 velocity);
  float angularVelocity(BodyId id) const;  // degrees per second
  void setAngularVelocity(BodyId id, float degreesPerSecond);
  // At the centre of mass; a force acts over the next step, an impulse at once.
  void applyForce(BodyId id, Vec2 force);
  void applyImpulse(BodyId id, Vec2 impulse);
  void setGravity(Vec2 gravity);
  Vec2 gravity() const;
  std::size_t simulatedCount() const { return simulated_; }

  // Every enabled collider containing the point, in creation-slot order.
  std::vector<void*> overlapPoint(Vec2 point) const;
  // The same into `out` (cleared first), without reaching the heap once it has grown.
  void overlapPoint(Vec2 point, std::vector<void*>& out) const;
  // The nearest enabled collider along the ray. A ray that starts inside a
  // collider hits it at the origin; zero distance or direction is a point
  // query at the origin; an infinite distance reaches across the whole world.
  std::optional<PointHit> raycast(Vec2 origin, Vec2 direction, float distance) const;
  // World axis-aligned bounds of the shape (also while disabled); empty for stale ids.
  Rect bounds(BodyId id) const;
  std::size_t size() const { return live_; }

  // Every body is about to go (a scene ends). Box2D takes a destroyed body
  // out of its move buffer by a scan of it, so a scene of n bodies just made
  // would take n * n; instead Box2D's world is set aside whole and a fresh one
  // takes new bodies. The ids stay valid until destroyed, which then costs
  // nothing; their bounds and poses still read, but they no longer touch,
  // move, or answer queries. The old world is freed with its last body.
  void retireAll();

 private:
  friend class WorldListener;
  // What a push of a transform reads comes first, on one cache line.
  struct Slot {
    b2Body* body = nullptr;  // null while the slot is free
    std::uint32_t generation = 1;
    float angleDegrees = 0;
    Vec2 position{};
    Vec2 scale{1, 1};
    bool simulated = false;
    bool retired = false;  // its body is in the world set aside (retireAll)
    ShapeDef shape;
    BodyDef def;
  };
  struct Pair {
    std::uint64_t a = 0, b = 0;  // packed BodyIds, a < b
    auto operator<=>(const Pair&) const = default;
  };
  // A touching pair of which at least one is a trigger.
  struct Overlap {
    Pair pair;
    bool touching = true;  // false: ended since the last step, dropped at the next
    bool settled = false;  // already touching at the end of a step
  };

  struct Begun {
    std::uint64_t a = 0, b = 0;  // packed BodyIds
    ContactInfo contact;
  };

  static std::uint64_t pack(BodyId id) { return (std::uint64_t{id.index} << 32) | id.generation; }
  static BodyId unpack(std::uint64_t key) {
    return {static_cast<std::uint32_t>(key >> 32), static_cast<std::uint32_t>(key)};
  }
  BodyId createBody(const ShapeDef& shape, Vec2 position, float angleDegrees, Vec2 scale, const BodyDef* body);
  Slot* live(BodyId id);
  const Slot* live(BodyId id) const;
  Slot* liveSimulated(BodyId id);
  const Slot* liveSimulated(BodyId id) const;
  void dispatchCollisions(const CollisionCallback& onCollisionEnter);
  std::unique_ptr<b2World> makeWorld(Vec2 gravity);
  void collectBegun();
  // Trigger overlaps (physics_contacts.cpp), kept from Box2D's contact
  // callbacks rather than read from its contact list every step.
  Pair pairOf(std::uint32_t slotA, std::uint32_t slotB) const;
  bool eitherTrigger(std::uint32_t slotA, std::uint32_t slotB) const;
  void overlapBegan(std::uint32_t slotA, std::uint32_t slotB);
  void overlapEnded(std::uint32_t slotA, std::uint32_t slotB);
  // isTrigger of the slot's shape changed without its fixture being made
  // again: its touching contacts are looked at afresh.
  void reconsiderOverlaps(std::uint32_t slot);
  // Into started_: the pairs touching now that were not at the last step's end, sorted.
  void settleOverlaps();
  void dispatch(const std::vector<Pair>& started,
                const std::function<void(void*, void*)>& onTriggerEnter);
  void release(Slot& slot, std::uint32_t index);

  std::unique_ptr<WorldListener> listener_;
  std::unique_ptr<b2World> world_;
  std::unique_ptr<b2World> retired_;  // set aside by retireAll until its last body goes
  std::size_t retiredLive_ = 0;
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
  std::vector<Overlap> overlaps_;  // sorted by pair
  std::vector<Pair> changed_;      // overlaps begun, ended or looked at since the last step
  std::vector<Pair> started_;
  std::size_t live_ = 0;
  std::size_t simulated_ = 0;
  std::vector<Begun> begun_;  // solid contacts begun in the last step
  mutable std::vector<std::uint32_t> querySlots_;
};

}  // namespace engine
