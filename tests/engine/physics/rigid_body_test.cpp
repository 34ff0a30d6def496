// Simulated bodies: gravity and bounces as Box2D computes them, collision
// enters, a kinematic mallet, the direction of truth between transforms and
// bodies, determinism, and scene values refused before Box2D sees them.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/reflect.h"
#include "engine/physics/rigid_body.h"
#include "engine/core/runtime.h"
#include "engine/scene/scene_loader.h"
#include "harness/harness.h"

using namespace engine;

namespace {

// In seconds. Fifty of these steps make one simulated second, and a frame of exactly this length
// runs one step with no remainder.
constexpr float kStep = 0.02f;

// Each Collision is copied, so the tests can read it after the callback has returned. Its collider
// pointer is followed while the harness still holds the objects.
struct Hits : Component {
  std::vector<Collision> hits;
  void onCollisionEnter(const Collision& c) override { hits.push_back(c); }
};

// Follows the pointer world point every fixed step while it is held.
struct Mallet : Component {
  Vec2 target{};
  bool follow = false;
  void fixedUpdate() override {
    // Moves the body, not the transform, so the physics step sees a motion with a speed. The
    // lookup result is used without a null check, so the object needs a RigidBody before follow is
    // set.
    if (follow) getComponent<RigidBody>()->moveTo(target);
  }
};

// The helpers are public and static and take the harness as a parameter because free functions
// below, which run their own harness, use them as well.
class RigidBodyTest : public ::testing::Test {
 public:
  RigidBodyTest() { camera(h); }

  static void camera(harness::Harness& hh) {
    auto& cam = hh->createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition({0, 0, -10});
    cam.addComponent<Camera>();
  }
  static RigidBody& body(SceneObject& o, BodyType type, float restitution = 0, bool interpolate = false) {
    auto& rb = o.addComponent<RigidBody>();
    rb.bodyType = type;
    rb.restitution = restitution;
    rb.interpolate = interpolate;
    return rb;
  }
  static SceneObject& ball(harness::Harness& hh, const std::string& name, Vec2 at, float radius = 0.5f) {
    auto& o = hh->createObject(name);
    o.transform().setPosition({at.x, at.y, 0});
    o.addComponent<CircleCollider>().radius = radius;
    return o;
  }
  static SceneObject& wall(harness::Harness& hh, const std::string& name, Vec2 at, Vec2 size) {
    auto& o = hh->createObject(name);
    o.transform().setPosition({at.x, at.y, 0});
    o.addComponent<BoxCollider>().size = size;
    body(o, BodyType::Static);
    return o;
  }
  // Steps whole fixed steps: frames of exactly one step each.
  static void steps(harness::Harness& hh, int n) { hh.frames(n, kStep); }
  // This is the drawn position. With interpolation on it trails the simulated one, so tests that
  // need the latter read it from the RigidBody.
  static Vec2 at(SceneObject& o) { return o.transform().position().xy(); }

 protected:
  harness::Harness h;
};

// A plain Box2D world runs beside the engine with the same step and iteration counts, and
// positions are compared exactly. Identical float arithmetic gives identical bits, so even a
// different order of operations or a changed iteration count may show up here.
TEST_F(RigidBodyTest, ABodyFallsUnderGravityAsBox2DComputesIt) {
  auto& drop = ball(h, "Drop", {1, 8});
  body(drop, BodyType::Dynamic).linearDamping = 0.1f;
  b2World reference(b2Vec2(0, -9.81f));
  reference.SetAllowSleeping(false);
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.position.Set(1, 8);
  // Of the two damping values, this is the one that shows in the result: angular damping, friction
  // and density do not affect the centre of a circle in free fall.
  def.linearDamping = 0.1f;
  def.angularDamping = 0.05f;
  def.allowSleep = false;
  b2Body* expected = reference.CreateBody(&def);
  b2CircleShape circle;
  circle.m_radius = 0.5f;
  b2FixtureDef fixture;
  fixture.shape = &circle;
  fixture.density = 1;
  fixture.friction = 0.2f;
  expected->CreateFixture(&fixture);
  // No simulated time may pass here, otherwise the engine would be ahead of the reference at step
  // 0.
  h.frame(0);

  for (int i = 0; i < 50; ++i) {
    steps(h, 1);
    reference.Step(kStep, 8, 3);

    ASSERT_EQ(at(drop).x, expected->GetPosition().x) << "step " << i;
    ASSERT_EQ(at(drop).y, expected->GetPosition().y) << "step " << i;
  }
  // Guards against agreement without motion: after one second the ball must have fallen more than
  // about 4.41 units, 90 percent of the undamped distance.
  EXPECT_LT(at(drop).y, 8 - 0.5f * 9.81f * 0.9f);
}

// The ground's top is at y = 0, so the puck of radius 0.5 rests at 0.5 and falls 2.5 before
// contact. The rebound is roughly restitution squared times the drop: 0.5 gives 0.625, a peak near
// 1.12 and just above the limit of 1. Box2D uses the larger restitution of the two bodies, so the
// ground's 0 does not dampen the bounce.
TEST_F(RigidBodyTest, RestitutionMakesAPuckBounce) {
  struct Case {
    float restitution;
    bool bounces;
  };
  for (Case c : {Case{0.f, false}, Case{0.5f, true}, Case{0.9f, true}}) {
    harness::Harness hh;
    camera(hh);
    wall(hh, "Ground", {0, -0.5f}, {20, 1});
    auto& puck = ball(hh, "Puck", {0, 3});
    body(puck, BodyType::Dynamic, c.restitution);
    float lowest = 10, highestAfter = -10;

    for (int i = 0; i < 150; ++i) {
      steps(hh, 1);
      float y = at(puck).y;
      if (y < lowest) lowest = y;
      // Heights count only after the puck has come down to the ground; otherwise its starting
      // height of 3 would pass for a bounce.
      if (lowest < 0.6f) highestAfter = std::max(highestAfter, y);
    }

    EXPECT_LT(lowest, 0.6f) << "restitution " << c.restitution;
    EXPECT_EQ(highestAfter > 1.0f, c.bounces) << "restitution " << c.restitution << ", rose to " << highestAfter;
  }
}

TEST_F(RigidBodyTest, CollisionEnterFiresOncePerContactWithTheImpactSpeed) {
  auto& ground = wall(h, "Ground", {0, -0.5f}, {20, 1});
  auto& groundHits = ground.addComponent<Hits>();
  auto& drop = ball(h, "Drop", {0, 5.5f});
  body(drop, BodyType::Dynamic);
  auto& dropHits = drop.addComponent<Hits>();

  // The fall takes about one second and the ball then lies on the ground for the other two. That
  // resting contact must not produce further enters.
  h.step(3, 50);

  ASSERT_EQ(dropHits.hits.size(), 1u);
  ASSERT_EQ(groundHits.hits.size(), 1u);
  const Collision& hit = dropHits.hits[0];
  EXPECT_EQ(hit.other, ground.getComponent<Collider>());
  EXPECT_EQ(groundHits.hits[0].other, drop.getComponent<Collider>());
  // Falling 5 units: sqrt(2 g h), less what the last step had not yet gained.
  EXPECT_NEAR(hit.impactSpeed, std::sqrt(2 * 9.81f * 5), 0.5f);
  EXPECT_EQ(groundHits.hits[0].impactSpeed, hit.impactSpeed);
  // The normal points from the receiver towards the other collider, so the ball sees it pointing
  // down and the ground sees it pointing up.
  EXPECT_NEAR(hit.normal.y, -1, 1e-5f);
  EXPECT_NEAR(groundHits.hits[0].normal.y, 1, 1e-5f);
  EXPECT_NEAR(hit.point.y, 0, 0.05f);
}

// With full restitution and no gravity the speed stays 6. The puck has 1.1 units to the right wall
// and 2.2 between walls, so it hits after 1.1, 3.3 and 5.5 units; the next hit would need 7.7,
// more than the 6 it covers in one second. It never comes near the ground.
TEST_F(RigidBodyTest, EveryNewContactFiresOnceWithItsOwnSpeed) {
  wall(h, "Left", {-2, 0}, {1, 10});
  wall(h, "Right", {2, 0}, {1, 10});
  wall(h, "Ground", {0, -3}, {10, 1});
  auto& puck = ball(h, "Puck", {0, 0}, 0.4f);
  auto& rb = body(puck, BodyType::Dynamic, 1);
  rb.gravityScale = 0;
  auto& hits = puck.addComponent<Hits>();
  h.frame(0);
  rb.setVelocity({6, 0});

  h.step(1, 50);

  std::vector<std::string> others;
  for (auto& c : hits.hits) others.push_back(c.other->object().name());
  EXPECT_EQ(others, (std::vector<std::string>{"Right", "Left", "Right"}));
  for (auto& c : hits.hits) EXPECT_NEAR(c.impactSpeed, 6, 0.01f) << "against " << c.other->object().name();
}

TEST_F(RigidBodyTest, AKinematicMalletPushesAPuck) {
  auto& mallet = ball(h, "Mallet", {-3, 0}, 0.6f);
  auto& malletBody = body(mallet, BodyType::Kinematic);
  auto& follow = mallet.addComponent<Mallet>();
  auto& puck = ball(h, "Puck", {0, 0}, 0.4f);
  body(puck, BodyType::Dynamic).gravityScale = 0;
  h.frame(0);

  follow.follow = true;
  for (int i = 0; i < 25; ++i) {
    // The target advances 0.2 per step of 0.02 seconds, which is 10 units per second, and ends at
    // -3 + 25 * 0.2 = 2.
    follow.target = {-3 + 0.2f * static_cast<float>(i + 1), 0};
    steps(h, 1);
  }

  EXPECT_NEAR(malletBody.position().x, 2, 1e-4f);
  EXPECT_NEAR(at(mallet).x, 2, 1e-4f);
  // The radii add up to 1, so a puck pushed by a mallet at 2 is at about 3 or beyond. The speed
  // check below tells a real push from mere separation: a mallet that was only teleported would
  // pass on no speed.
  EXPECT_GT(at(puck).x, 2.9f);
  EXPECT_GT(puck.getComponent<RigidBody>()->velocity().x, 5);
}

// Runs a puck across the screen, calling `poke` every frame; returns where it went.
std::vector<Vec2> flight(const std::function<void(harness::Harness&, SceneObject&)>& poke) {
  harness::Harness hh;
  RigidBodyTest::camera(hh);
  auto& o = hh->createObject("Puck");
  o.transform().setPosition({-4, 0, 0});
  o.addComponent<CircleCollider>().radius = 0.5f;
  auto& rb = o.addComponent<RigidBody>();
  rb.gravityScale = 0;
  hh.frame(0);
  rb.setVelocity({5, 1});
  std::vector<Vec2> path;
  for (int i = 0; i < 60; ++i) {
    // The callback runs before the frame, so whatever it does to the puck would already affect the
    // position recorded for that frame.
    poke(hh, o);
    hh.frame();
    path.push_back(rb.position());
  }
  return path;
}

// Taps and queries need collider positions to be up to date, and bringing them up to date must not
// write back into a simulated body. The paths are compared exactly, since even a rounding error
// from such a round trip would count as movement.
TEST_F(RigidBodyTest, TapsAndQueriesOnAMovingPuckDoNotMoveIt) {
  auto untouched = flight([](harness::Harness&, SceneObject&) {});

  int frame = 0;
  auto tapped = flight([&frame](harness::Harness& hh, SceneObject& puck) {
    if (frame++ % 2 == 0)
      hh.pressWorld(puck.transform().position());
    else
      hh.releaseWorld(puck.transform().position());
    hh->physics().overlapPointAll(puck.transform().position().xy());
    hh->physics().raycast({-8, 0}, {1, 0}, 20);
  });

  ASSERT_EQ(untouched.size(), tapped.size());
  for (std::size_t i = 0; i < untouched.size(); ++i) {
    ASSERT_EQ(untouched[i].x, tapped[i].x) << "frame " << i;
    ASSERT_EQ(untouched[i].y, tapped[i].y) << "frame " << i;
  }
}

// Writing the transform relocates the body but keeps its velocity: one step at speed 1 after the
// move adds 0.02 to x.
TEST_F(RigidBodyTest, MovingTheTransformOnPurposePlacesTheBody) {
  auto& puck = ball(h, "Puck", {0, 0});
  auto& rb = body(puck, BodyType::Dynamic);
  rb.gravityScale = 0;
  h.frame(0);
  rb.setVelocity({1, 0});
  steps(h, 5);

  puck.transform().setPosition({-3, 2, 0});
  steps(h, 1);

  EXPECT_NEAR(rb.position().x, -3 + 0.02f, 1e-5f);
  EXPECT_NEAR(rb.position().y, 2, 1e-5f);
}

TEST_F(RigidBodyTest, DrawnPositionsAreInterpolatedBetweenFixedSteps) {
  auto& puck = ball(h, "Puck", {0, 0});
  auto& rb = body(puck, BodyType::Dynamic, 0, true);
  rb.gravityScale = 0;
  h.frame(0);
  rb.setVelocity({10, 0});
  h.frame(kStep);
  h.frame(kStep);
  float simulated = rb.position().x;

  // Half a step runs no simulation, so the body stays at 0.4 while the drawn position lies midway
  // between the last two steps, 0.2 and 0.4. The next half frame completes a step, and drawing
  // then starts from the previous position, again 0.4.
  h.frame(kStep / 2);

  EXPECT_NEAR(simulated, 0.4f, 1e-5f);
  EXPECT_EQ(rb.position().x, simulated);
  EXPECT_NEAR(at(puck).x, 0.3f, 1e-5f);
  h.frame(kStep / 2);
  EXPECT_NEAR(at(puck).x, 0.4f, 1e-5f);
}

// A collider without a RigidBody is no obstacle: the ball starts at 3 directly above the sensor
// and must fall through it to below -5.
TEST_F(RigidBodyTest, AColliderWithoutABodyStillOnlySenses) {
  auto& sensor = h->createObject("Sensor");
  sensor.addComponent<BoxCollider>().size = {4, 1};
  auto& drop = ball(h, "Drop", {0, 3});
  body(drop, BodyType::Dynamic);

  h.step(2, 50);

  EXPECT_LT(at(drop).y, -5);
  EXPECT_FALSE(h->physics().world().simulated(sensor.getComponent<Collider>()->body()));
}

// A little match: walls, a puck, a mallet steered by a scripted pointer.
std::vector<float> match(std::uint64_t seed) {
  harness::HarnessConfig config;
  config.seed = seed;
  harness::Harness hh(config);
  RigidBodyTest::camera(hh);
  for (auto [name, x, y, w, hgt] : {std::tuple{"Top", 0.f, 4.5f, 16.f, 1.f}, {"Bottom", 0.f, -4.5f, 16.f, 1.f},
                                   {"Left", -8.f, 0.f, 1.f, 10.f}, {"Right", 8.f, 0.f, 1.f, 10.f}}) {
    auto& w_ = RigidBodyTest::wall(hh, name, {x, y}, {w, hgt});
    w_.getComponent<RigidBody>()->restitution = 0.9f;
  }
  auto& puck = RigidBodyTest::ball(hh, "Puck", {0, 0}, 0.4f);
  auto& prb = puck.addComponent<RigidBody>();
  prb.gravityScale = 0;
  prb.restitution = 0.9f;
  prb.bullet = true;
  auto& mallet = RigidBodyTest::ball(hh, "Mallet", {-5, 0}, 0.6f);
  mallet.addComponent<RigidBody>().bodyType = BodyType::Kinematic;
  auto& follow = mallet.addComponent<Mallet>();
  follow.follow = true;
  std::vector<float> trace;
  for (int i = 0; i < 600; ++i) {
    float t = static_cast<float>(i) / 60;
    follow.target = {-5 + 4 * std::sin(t * 2.1f), 3 * std::sin(t * 3.3f)};
    // Frame lengths of 1/30, 1/60 and 1/60 do not divide into steps of 0.02, so the time left over
    // between frames and the interpolation are part of what has to repeat exactly.
    hh.frame(i % 3 == 0 ? 1.f / 30 : 1.f / 60);
    for (SceneObject* o : {&puck, &mallet}) {
      trace.push_back(o->transform().position().x);
      trace.push_back(o->transform().position().y);
    }
  }
  return trace;
}

// Both matches run in the same process with a harness of their own, so static state surviving the
// first run would also show up as a difference.
TEST_F(RigidBodyTest, TheSameSeedAndInputGiveTheSameMatchBitForBit) {
  auto first = match(7);
  auto second = match(7);

  ASSERT_EQ(first.size(), second.size());
  EXPECT_EQ(first, second);
  EXPECT_NE(first[first.size() - 4], first[2]);  // the puck did move
}

TEST_F(RigidBodyTest, BadValuesFromCodeNeverReachBox2D) {
  auto& puck = ball(h, "Puck", {0, 0});
  auto& rb = body(puck, BodyType::Dynamic);
  // Set from code, so the value bypasses the scene loader's checks. It has to be caught when the
  // collider is rebuilt, which then leaves the body out of the simulation and names object and key
  // in the log.
  rb.density = -2;
  puck.getComponent<Collider>()->rebuildBody();

  h.frame();

  EXPECT_FALSE(h->physics().world().simulated(puck.getComponent<Collider>()->body()));
  EXPECT_TRUE(h.loggedContaining("RigidBody on 'Puck': key 'density': must be 0 or more (got -2)"));
  rb.density = 1;
  // The density is valid again, so this rebuild brings the body back before the NaN velocity and
  // the infinite force are tried on it.
  puck.getComponent<Collider>()->rebuildBody();
  rb.setVelocity({NAN, 0});
  rb.addForce({INFINITY, 0});
  h.frame();
  EXPECT_TRUE(std::isfinite(rb.position().x));
  EXPECT_TRUE(h.loggedContaining("physics: setVelocity ignored"));
  EXPECT_TRUE(h.loggedContaining("physics: applyForce ignored"));
}

// Each message must name the file, the object and the key, except where the text is not JSON at
// all. 1e39 is a valid JSON number but exceeds the largest float, about 3.4e38, while a bare NaN
// is not in the JSON grammar and fails in the parser.
TEST(RigidBodyScene, BadBodyValuesAreRefusedWithFileObjectAndKey) {
  struct Case {
    const char* object;
    const char* expected;
  };
  const Case cases[] = {
      {R"({"name":"Puck","components":[{"type":"CircleCollider"},{"type":"RigidBody","density":-1}]})",
       "Bad.json: object 'Puck': RigidBody key 'density': must be 0 or more (got -1)"},
      {R"({"name":"Puck","components":[{"type":"CircleCollider"},{"type":"RigidBody","restitution":1.5}]})",
       "Bad.json: object 'Puck': RigidBody key 'restitution': must lie between 0 and 1 (got 1.5)"},
      {R"({"name":"Puck","components":[{"type":"RigidBody","friction":-0.1}]})",
       "Bad.json: object 'Puck': RigidBody key 'friction': must be 0 or more"},
      {R"({"name":"Puck","components":[{"type":"RigidBody","linearDamping":-3}]})",
       "Bad.json: object 'Puck': RigidBody key 'linearDamping': must be 0 or more"},
      {R"({"name":"Puck","components":[{"type":"RigidBody","bodyType":"floating"}]})",
       "Bad.json: object 'Puck': RigidBody key 'bodyType': unknown body type 'floating'"},
      {R"({"name":"Puck","position":[1e39,0],"components":[{"type":"RigidBody"}]})",
       "Bad.json: object 'Puck': key 'position': number out of range"},
      {R"({"name":"Puck","position":["NaN",0],"components":[{"type":"RigidBody"}]})",
       "Bad.json: object 'Puck': key 'position': expected numbers"},
      {R"({"name":"Puck","position":[NaN,0]})", "Bad.json: not valid JSON"},
  };
  for (const Case& c : cases) {
    auto root = harness::makeTempFolder("playnest-bodies");
    std::filesystem::create_directories(root / "scenes");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the loader opens it.
    std::ofstream(root / "scenes" / "Bad.json") << std::string(R"({"objects":[)") + c.object + "]}";
    harness::HarnessConfig config;
    config.assetFolders = {root};
    harness::Harness hh(config);

    // Stays empty if loading does not throw, so a wrongly accepted scene fails the search below.
    std::string message;
    try {
      SceneLoader(hh.runtime()).loadFile(root / "scenes" / "Bad.json");
    } catch (const SceneError& e) {
      message = e.what();
    }

    EXPECT_NE(message.find(c.expected), std::string::npos) << c.object << "\n expected: " << c.expected
                                                           << "\n got: " << message;
    // Some rows list a valid CircleCollider before the bad RigidBody; a refused scene must not
    // leave that collider's body behind.
    EXPECT_EQ(hh->physics().world().size(), 0u) << c.object;
    std::filesystem::remove_all(root);
  }
}

}  // namespace
