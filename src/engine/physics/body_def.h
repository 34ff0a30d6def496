#pragma once
// How a collider's body takes part in the simulation. A collider without a
// body definition only senses (see physics_world.h); one with a definition
// is a Box2D body of that type whose fixture collides unless it is a trigger.
#include <string>

#include "engine/core/math.h"

namespace engine {

enum class BodyType { Static, Kinematic, Dynamic };

struct BodyDef {
  BodyType type = BodyType::Dynamic;
  float density = 1;        // kg per square unit; 0 or more
  float friction = 0.2f;    // 0 or more
  float restitution = 0;    // bounciness, 0 to 1
  float linearDamping = 0;  // 0 or more
  float angularDamping = 0.05f;
  float gravityScale = 1;
  bool fixedRotation = false;
  bool bullet = false;  // swept against other moving bodies too (fast pucks)
  bool operator==(const BodyDef&) const = default;
};

// The first value Box2D must not see, as "key 'name': reason", or "" when all are usable.
std::string bodyDefProblem(const BodyDef& def);

// What a collision enter reports about the contact where it began.
struct ContactInfo {
  Vec2 point{};        // world point of the first contact
  Vec2 normal{};       // from the first body towards the second
  float impactSpeed = 0;  // closing speed along the normal, units per second
};

}  // namespace engine

namespace engine {

class Collider;

// What onCollisionEnter receives: the other collider and the contact as seen
// from the receiving object (the normal points away from it).
struct Collision {
  Collider* other = nullptr;
  Vec2 point{};
  Vec2 normal{};
  float impactSpeed = 0;
};

}  // namespace engine
