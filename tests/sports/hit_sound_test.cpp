// A body's hit sound: a knock harder than the least impact speed calls its
// bindings once, a softer touch stays quiet.
#include <gtest/gtest.h>

#include <optional>

#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "harness/harness.h"
#include "sports/hit_sound.h"

namespace sports {
namespace {

struct Knock {
  std::optional<float> minImpactSpeed;  // none: the class's own default, 1
  float speed;                          // the puck's speed into the wall
  int hits;
};

const Knock kKnocks[] = {
    {1.5f, 0.8f, 0}, {1.5f, 1.3f, 0}, {1.5f, 1.8f, 1}, {1.5f, 6.f, 1},
    {std::nullopt, 0.6f, 0}, {std::nullopt, 1.4f, 1},
};

// A puck sliding without gravity into a wall at `speed`; the hits it heard.
int hitsOf(const Knock& k) {
  harness::Harness h;
  auto& wall = h->createObject("Wall");
  wall.transform().setPosition({2, 0, 0});
  wall.addComponent<engine::BoxCollider>().size = {1, 10};
  wall.addComponent<engine::RigidBody>().bodyType = engine::BodyType::Static;
  auto& puck = h->createObject("Puck");
  puck.addComponent<engine::CircleCollider>().radius = 0.4f;
  auto& body = puck.addComponent<engine::RigidBody>();
  body.bodyType = engine::BodyType::Dynamic;
  body.gravityScale = 0;
  auto& sound = puck.addComponent<HitSound>();
  if (k.minImpactSpeed) sound.minImpactSpeed = *k.minImpactSpeed;
  int hits = 0;
  sound.onHit.addListener([&] { ++hits; });
  h.frame(0);
  body.setVelocity({k.speed, 0});

  h.step(2.5, 50);

  return hits;
}

TEST(HitSound, OnlyAKnockAtLeastAsFastAsItsLeastImpactSpeedSounds) {
  for (const Knock& k : kKnocks)
    EXPECT_EQ(hitsOf(k), k.hits) << "least " << k.minImpactSpeed.value_or(1) << ", speed " << k.speed;
}

}  // namespace
}  // namespace sports
