#pragma once
// Box and circle colliders backed by the physics world. A collider alone
// only senses: trigger contacts, point queries and ray casts; its object
// moves by its transform, which is pushed into the world before each use
// when it changed. With a RigidBody on the object the collider is a
// simulated body instead (rigid_body.h).
#include "engine/component.h"
#include "engine/physics_world.h"
#include "engine/reflect.h"

namespace engine {

class Collider : public Component {
 public:
  bool isTrigger = false;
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
  // The same, for the physics' walk over every collider before each step.
  void sync(PhysicsWorld& world);
  // True when the transform changed since it was last pushed or adopted.
  bool transformMoved() const;
  // Takes the transform as it stands as already in the world (the world wrote it).
  void adoptTransform();
  // Drops the body so the next sync makes it again (a RigidBody came or went).
  void rebuildBody();
  // Call after editing offset or the shape from code; a change of isTrigger
  // is found by sync() itself.
  void shapeChanged();
  // isTrigger was flipped from code since it was last pushed.
  bool triggerChanged() const { return body_ && pushedTrigger_ != isTrigger; }

 protected:
  virtual ShapeDef shapeDef() const = 0;
  template <class T>
  static void reflectCommon(ClassBuilder<T>& c) {
    c.field("isTrigger", &Collider::isTrigger).field("offset", &Collider::offset);
  }

 private:
  BodyId body_{};
  unsigned pushedVersion_ = ~0u;
  bool shapeDirty_ = true;
  bool lastEnabled_ = false;
  bool pushedTrigger_ = false;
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
