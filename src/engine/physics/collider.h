#pragma once
// Box and circle colliders backed by the physics world. A collider alone
// only senses: trigger contacts, point queries and ray casts; its object
// moves by its transform, which is pushed into the world before each use
// when it changed. With a RigidBody on the object the collider is a
// simulated body instead (rigid_body.h).
//
// A collider watches its transform (and so every ancestor): a move puts it
// on the physics' list of colliders to push, so a query or a step touches
// only what changed.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/reflect.h"

namespace engine {

class Collider;
class Physics;

// Reads and writes like a bool; a write that changes it puts its collider
// on the list to push, whoever writes it (game code, a scene file, a copy).
class TriggerFlag {
 public:
  explicit TriggerFlag(Collider& owner) : owner_(owner) {}
  TriggerFlag(const TriggerFlag&) = delete;
  TriggerFlag& operator=(const TriggerFlag& other) { return *this = static_cast<bool>(other); }
  TriggerFlag& operator=(bool on);
  operator bool() const { return on_; }  // NOLINT: implicit on purpose, like the bool it stands for

 private:
  Collider& owner_;
  bool on_ = false;
};

inline void to_json(Json& j, const TriggerFlag& flag) { j = static_cast<bool>(flag); }

template <>
struct FieldCodec<TriggerFlag> {
  static const char* typeName() { return FieldCodec<bool>::typeName(); }
  static void load(const Json& j, TriggerFlag& v, LoadContext& ctx, const std::string& key) {
    bool on = v;
    FieldCodec<bool>::load(j, on, ctx, key);
    v = on;
  }
  static bool copy(const TriggerFlag& v, const CloneMap&) { return v; }
  static bool save(const TriggerFlag& v) { return v; }
};

class Collider : public Component, private TransformWatcher {
 public:
  TriggerFlag isTrigger{*this};
  Vec2 offset{};

  // Axis-aligned world bounds.
  Rect bounds() const;
  bool overlapPoint(Vec2 world) const;
  BodyId body() const { return body_; }

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  // Pushes the transform (and shape edits) into the world when they changed.
  void sync();
  // The same, for the physics' pass over the colliders that changed.
  void sync(PhysicsWorld& world);
  // True when the transform changed since it was last pushed or adopted.
  bool transformMoved() const;
  // Takes the transform as it stands as already in the world (the world wrote it).
  void adoptTransform();
  // Drops the body so the next sync makes it again (a RigidBody came or went).
  void rebuildBody();
  // Call after editing offset or the shape from code; a change of isTrigger
  // is noticed by itself.
  void shapeChanged();

  // The physics' bookkeeping (physics.cpp): the order colliders were
  // registered in, and where this one sits in its lists.
  struct Listing {
    std::uint64_t order = 0;
    std::uint32_t registered = kNowhere;  // index in the registered colliders
    std::uint32_t pending = kNowhere;     // index in the list to push
  };
  static constexpr std::uint32_t kNowhere = ~std::uint32_t{0};
  Listing& listing() { return listing_; }

 protected:
  virtual ShapeDef shapeDef() const = 0;
  template <class T>
  static void reflectCommon(ClassBuilder<T>& c) {
    c.field("isTrigger", &Collider::isTrigger).field("offset", &Collider::offset);
  }

 private:
  friend class TriggerFlag;
  void transformChanged() override;
  // Puts this collider on the physics' list to push, once it is registered.
  void changed();
  BodyId body_{};
  unsigned pushedVersion_ = ~0u;
  bool shapeDirty_ = true;
  bool lastEnabled_ = false;
  bool pushedTrigger_ = false;
  Listing listing_;
  Physics* physics_ = nullptr;  // from awake on
};

class BoxCollider : public Collider {
 public:
  Vec2 size{1, 1};
  static void reflect(ClassBuilder<BoxCollider>& c) {
    reflectCommon(c);
    c.field("size", &BoxCollider::size);
  }

 protected:
  ShapeDef shapeDef() const override;
};

class CircleCollider : public Collider {
 public:
  float radius = 0.5f;
  static void reflect(ClassBuilder<CircleCollider>& c) {
    reflectCommon(c);
    c.field("radius", &CircleCollider::radius);
  }

 protected:
  ShapeDef shapeDef() const override;
};

}  // namespace engine
