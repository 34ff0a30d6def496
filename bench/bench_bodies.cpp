// The cost of simulated bodies through the runtime against the same world
// driven through Box2D directly, in the same run: 200 dynamic discs bouncing
// without loss among 2,000 static pegs, one fixed step (0.02 s) per
// iteration. The runtime's share is the difference: pushing changed
// transforms (none here), the trigger and collision passes, writing poses
// back and the drawn-position interpolation.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/scene/engine_components.h"
#include "engine/physics/physics.h"
#include "engine/scene/reflect.h"
#include "engine/physics/rigid_body.h"
#include "engine/core/runtime.h"

using namespace engine;

namespace {

constexpr int kDynamic = 200;
constexpr int kStatic = 2000;
constexpr int kColumns = 50;
constexpr float kSpacing = 2.0f;
constexpr float kStep = 0.02f;

Vec2 pegAt(int i) { return {static_cast<float>(i % kColumns) * kSpacing, static_cast<float>(i / kColumns) * kSpacing}; }
// Between the pegs, each disc off on its own heading.
Vec2 discAt(int i) { return pegAt(i * 7 % kStatic) + Vec2{1.0f, 1.0f}; }
Vec2 discVelocity(int i) {
  std::uint32_t h = static_cast<std::uint32_t>(i) * 2654435761u;
  return {static_cast<float>(h % 1000) / 100 - 5, static_cast<float>((h / 1000) % 1000) / 100 - 5};
}

BodyDef pegDef() {
  BodyDef d;
  d.type = BodyType::Static;
  d.restitution = 1;
  d.friction = 0;
  return d;
}

BodyDef discDef() {
  BodyDef d;
  d.type = BodyType::Dynamic;
  d.restitution = 1;
  d.friction = 0;
  d.gravityScale = 0;
  d.angularDamping = 0;
  d.fixedRotation = true;
  return d;
}

void configure(RigidBody& rb, const BodyDef& d) {
  rb.bodyType = d.type;
  rb.restitution = d.restitution;
  rb.friction = d.friction;
  rb.gravityScale = d.gravityScale;
  rb.angularDamping = d.angularDamping;
  rb.fixedRotation = d.fixedRotation;
}

struct RuntimeScene {
  Runtime rt{RuntimeConfig{}};
  std::vector<RigidBody*> discs;

  RuntimeScene() {
    static bool registered = [] {
      registerEngineComponents(Registry::global());
      return true;
    }();
    (void)registered;
    for (int i = 0; i < kStatic; ++i) {
      auto& o = rt.createObject("Peg");
      o.transform().setPosition({pegAt(i).x, pegAt(i).y, 0});
      o.addComponent<BoxCollider>().size = {0.5f, 0.5f};
      configure(o.addComponent<RigidBody>(), pegDef());
    }
    for (int i = 0; i < kDynamic; ++i) {
      auto& o = rt.createObject("Disc");
      o.transform().setPosition({discAt(i).x, discAt(i).y, 0});
      o.addComponent<CircleCollider>().radius = 0.3f;
      auto& rb = o.addComponent<RigidBody>();
      configure(rb, discDef());
      discs.push_back(&rb);
    }
    rt.frame(0);  // starts: the bodies take their definitions
    for (int i = 0; i < kDynamic; ++i) discs[i]->setVelocity(discVelocity(i));
  }
};

struct DirectScene {
  b2World world{b2Vec2(0, -9.81f)};
  std::vector<b2Body*> discs;

  DirectScene() {
    world.SetAllowSleeping(false);
    world.SetContinuousPhysics(true);
    b2PolygonShape box;
    box.SetAsBox(0.25f, 0.25f);
    for (int i = 0; i < kStatic; ++i) {
      b2BodyDef def;
      def.type = b2_staticBody;
      def.position.Set(pegAt(i).x, pegAt(i).y);
      b2FixtureDef fixture;
      fixture.shape = &box;
      fixture.restitution = 1;
      fixture.friction = 0;
      world.CreateBody(&def)->CreateFixture(&fixture);
    }
    b2CircleShape circle;
    circle.m_radius = 0.3f;
    for (int i = 0; i < kDynamic; ++i) {
      b2BodyDef def;
      def.type = b2_dynamicBody;
      def.position.Set(discAt(i).x, discAt(i).y);
      def.gravityScale = 0;
      def.angularDamping = 0;
      def.fixedRotation = true;
      def.allowSleep = false;
      def.linearVelocity.Set(discVelocity(i).x, discVelocity(i).y);
      b2FixtureDef fixture;
      fixture.shape = &circle;
      fixture.density = 1;
      fixture.restitution = 1;
      fixture.friction = 0;
      b2Body* b = world.CreateBody(&def);
      b->CreateFixture(&fixture);
      discs.push_back(b);
    }
  }
};

// The whole frame of one fixed step: fixed updates, physics, poses, updates.
void BM_FixedStepThroughTheRuntime(benchmark::State& state) {
  RuntimeScene scene;
  for (auto _ : state) scene.rt.frame(kStep);
  benchmark::DoNotOptimize(scene.discs.front()->position());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FixedStepThroughTheRuntime)->Unit(benchmark::kMicrosecond);

// Only the runtime's physics step (sync, world step, poses, callbacks).
void BM_PhysicsStepThroughTheRuntime(benchmark::State& state) {
  RuntimeScene scene;
  for (auto _ : state) scene.rt.physics().step(kStep);
  benchmark::DoNotOptimize(scene.discs.front()->position());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PhysicsStepThroughTheRuntime)->Unit(benchmark::kMicrosecond);

// The same world through Box2D, reading every disc's pose as the runtime does.
void BM_FixedStepThroughBox2D(benchmark::State& state) {
  DirectScene scene;
  float sum = 0;
  for (auto _ : state) {
    scene.world.Step(kStep, 8, 3);
    for (b2Body* b : scene.discs) sum += b->GetPosition().x + b->GetAngle();
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FixedStepThroughBox2D)->Unit(benchmark::kMicrosecond);

}  // namespace
