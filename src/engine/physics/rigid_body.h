#pragma once
// Makes the collider of its object a simulated Box2D body: dynamic bodies
// move under forces, gravity and contacts; kinematic bodies move at the
// velocity a component gives them (moveTo follows a finger) and push what
// they meet; static bodies stay where their transform puts them.
//
// Direction of truth: after each fixed step the world's pose is written into
// the transform of dynamic and kinematic bodies (interpolated between the
// last two steps when `interpolate` is on). Queries never push a transform
// back; only a component that moves the transform on purpose (or calls
// teleport) places the body.
#include "engine/physics/body_def.h"
#include "engine/core/component.h"
#include "engine/scene/enum_field.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/reflect.h"

namespace engine {

template <>
struct EnumNames<BodyType> {
  static constexpr bool defined = true;
  static constexpr const char* typeName = "body type";
  static constexpr std::array<const char*, 3> names{"static", "kinematic", "dynamic"};
};

class Collider;

class RigidBody : public Component {
 public:
  static void reflect(ClassBuilder<RigidBody>& c);

  BodyType bodyType = BodyType::Dynamic;
  float density = 1;
  float friction = 0.2f;
  float restitution = 0;
  float linearDamping = 0;
  float angularDamping = 0.05f;
  float gravityScale = 1;
  bool fixedRotation = false;
  bool bullet = false;
  bool interpolate = true;

  BodyDef definition() const;
  // The collider this body moves (the first on the object), or nullptr.
  Collider* collider() const;
  // The simulated pose after the last step (not the drawn one).
  Vec2 position() const;
  float rotation() const;
  Vec2 velocity() const;
  void setVelocity(Vec2 v);
  float angularVelocity() const;
  void setAngularVelocity(float degreesPerSecond);
  void addForce(Vec2 force);
  void addImpulse(Vec2 impulse);
  // Sets the velocity that brings the body to `target` in one fixed step;
  // meant for kinematic bodies, called every fixed step while they follow.
  void moveTo(Vec2 target);
  // Places the body and its transform at once, without a drawn glide; with
  // `stop` it also loses its velocity.
  void teleport(Vec2 position, bool stop = true);

  void awake() override;
  // Takes fields edited from code on a static body (or one made to move) at the next step.
  void apply();

  void onDestroy() override;
  void update() override;
  // Called by the physics before each world step: fields edited from code
  // take effect here (the body is made again, keeping its velocity).
  void beforeStep();
  // Called by the physics after each world step.
  void afterStep();

 private:
  BodyId body() const;
  PhysicsWorld& world() const;
  void draw(const Pose& pose);
  void resetPoses();
  void applyDefinition();
  Pose previous_{}, current_{};
  BodyDef applied_{};
  mutable Ref<Collider> collider_;  // the first collider, looked up once
};

}  // namespace engine
