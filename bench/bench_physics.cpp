// Trigger colliders (B4): 2k of them, 50 moving every fixed step, overlap
// events and point queries, through the runtime and with Box2D driven directly.
// B4q: the point queries alone. B4s: a scene of many colliders going away
// (a switch to an empty scene).
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "alloc_count.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/core/runtime.h"
#include "engine/scene/scene_catalogue.h"
#include "engine/core/scene_object.h"

using namespace engine;

namespace {

constexpr int kColumns = 50;
constexpr float kSpacing = 1.5f;
constexpr int kMoving = 50;
constexpr int kQueries = 16;

Vec2 gridPlace(int i) {
  return {static_cast<float>(i % kColumns) * kSpacing, static_cast<float>(i / kColumns) * kSpacing};
}

// Each moving collider sways by up to one cell, so overlaps start and end every few steps.
Vec2 sway(int i, int frame) {
  float phase = 0.05f * static_cast<float>(frame) + 0.7f * static_cast<float>(i);
  return gridPlace(i) + Vec2(0.8f * std::sin(phase), 0.8f * std::cos(phase));
}

Vec2 queryPoint(int q, int frame, int n) { return gridPlace((q * 37 + frame) % n) + Vec2(0.3f, 0.25f); }

struct Counter : Component {
  int enters = 0;
  void onTriggerEnter(Collider&) override { ++enters; }
};

void B4Ours(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Runtime rt(RuntimeConfig{});
  std::vector<Transform*> moving;
  for (int i = 0; i < n; ++i) {
    SceneObject& o = rt.createObject("c");
    Vec2 p = gridPlace(i);
    o.transform().setPosition({p.x, p.y, 0});
    auto& box = o.addComponent<BoxCollider>();
    box.isTrigger = true;
    if (i % (n / kMoving) == 0) {
      o.addComponent<Counter>();
      moving.push_back(&o.transform());
    }
  }
  const float step = rt.time().fixedDeltaTime;
  int frame = 0;
  rt.frame(step);
  std::size_t hits = 0;
  bench::AllocScope allocs;
  for (auto _ : state) {
    for (std::size_t m = 0; m < moving.size(); ++m) {
      Vec2 p = sway(static_cast<int>(m) * (n / kMoving), frame);
      moving[m]->setPosition({p.x, p.y, 0});
    }
    rt.frame(step);  // one fixed step
    for (int q = 0; q < kQueries; ++q) hits += rt.physics().overlapPoint(queryPoint(q, frame, n)) != nullptr;
    ++frame;
  }
  allocs.report(state);
  benchmark::DoNotOptimize(hits);
}

struct Enters final : b2ContactListener {
  int count = 0;
  void BeginContact(b2Contact*) override { ++count; }
};

struct PointHit final : b2QueryCallback {
  b2Vec2 point;
  b2Fixture* found = nullptr;
  bool ReportFixture(b2Fixture* f) override {
    if (!f->TestPoint(point)) return true;
    found = f;
    return false;
  }
};

// Box2D's own answer for a point: the first fixture that holds it.
bool rawPointQuery(b2World& world, Vec2 p) {
  PointHit hit;
  hit.point.Set(p.x, p.y);
  b2AABB aabb;
  aabb.lowerBound = hit.point;
  aabb.upperBound = hit.point;
  world.QueryAABB(&hit, aabb);
  return hit.found != nullptr;
}


// A unit sensor box at `at`, dynamic as the runtime's trigger bodies are.
b2Body* addSensorBox(b2World& world, Vec2 at, bool mayFallAsleep) {
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.position.Set(at.x, at.y);
  if (!mayFallAsleep) {
    def.gravityScale = 0;
    def.allowSleep = false;
  }
  b2Body* body = world.CreateBody(&def);
  b2PolygonShape box;
  box.SetAsBox(0.5f, 0.5f);
  b2FixtureDef fixture;
  fixture.shape = &box;
  fixture.isSensor = true;
  body->CreateFixture(&fixture);
  return body;
}

void B4Floor(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  b2World world(b2Vec2(0, 0));
  Enters enters;
  world.SetContactListener(&enters);
  std::vector<b2Body*> moving;
  for (int i = 0; i < n; ++i) {
    b2Body* body = addSensorBox(world, gridPlace(i), false);
    if (i % (n / kMoving) == 0) moving.push_back(body);
  }
  int frame = 0;
  std::size_t hits = 0;
  bench::AllocScope allocs;
  for (auto _ : state) {
    for (std::size_t m = 0; m < moving.size(); ++m) {
      Vec2 p = sway(static_cast<int>(m) * (n / kMoving), frame);
      moving[m]->SetTransform(b2Vec2(p.x, p.y), 0);
    }
    // Triggers only: nothing to integrate, so a sensing step finds the overlaps (as the runtime does).
    world.Step(0.f, 1, 1);
    for (int q = 0; q < kQueries; ++q) {
      hits += rawPointQuery(world, queryPoint(q, frame, n));
    }
    ++frame;
  }
  allocs.report(state);
  benchmark::DoNotOptimize(hits);
  benchmark::DoNotOptimize(enters.count);
}

// B4q: point queries alone among the 2k triggers, stepped once (the runtime
// answers the topmost collider under the point; the floor takes Box2D's
// first fixture that holds it).
void B4qOurs(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Runtime rt(RuntimeConfig{});
  for (int i = 0; i < n; ++i) {
    SceneObject& o = rt.createObject("c");
    Vec2 p = gridPlace(i);
    o.transform().setPosition({p.x, p.y, 0});
    o.addComponent<BoxCollider>().isTrigger = true;
  }
  rt.frame(rt.time().fixedDeltaTime);
  std::size_t hits = 0;
  int frame = 0;
  bench::AllocScope allocs;
  for (auto _ : state) {
    for (int q = 0; q < kQueries; ++q) hits += rt.physics().overlapPoint(queryPoint(q, frame, n)) != nullptr;
    ++frame;
  }
  allocs.report(state);
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations() * kQueries);
}

void B4qFloor(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  b2World world(b2Vec2(0, 0));
  for (int i = 0; i < n; ++i) addSensorBox(world, gridPlace(i), false);
  world.Step(0.f, 1, 1);
  std::size_t hits = 0;
  int frame = 0;
  bench::AllocScope allocs;
  for (auto _ : state) {
    for (int q = 0; q < kQueries; ++q) {
      hits += rawPointQuery(world, queryPoint(q, frame, n));
    }
    ++frame;
  }
  allocs.report(state);
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations() * kQueries);
}

// The scene as a load leaves it: built, woken and enabled, not yet stepped.
void buildColliders(Runtime& rt, int n) {
  for (int i = 0; i < n; ++i) {
    SceneObject& o = rt.createObject("c");
    Vec2 p = gridPlace(i);
    o.transform().setPosition({p.x, p.y, 0});
    o.addComponent<BoxCollider>().isTrigger = true;
  }
}

// Only the switch away is timed; the allocations counted are its own.
void B4sOurs(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Runtime rt(RuntimeConfig{});
  rt.scenes().add("Colliders", [n](Runtime& r) { buildColliders(r, n); });
  rt.scenes().add("Empty", [](Runtime&) {});
  std::uint64_t allocs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    rt.loadSceneNow("Colliders");
    state.ResumeTiming();
    std::uint64_t before = bench::allocations();
    rt.loadSceneNow("Empty");
    allocs += bench::allocations() - before;
    state.PauseTiming();
    rt.frame(rt.time().fixedDeltaTime);  // each switch starts from a stepped world
    state.ResumeTiming();
  }
  state.counters["allocs/iter"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations() * n);
}

// Box2D's least: a world of n sensors, just made, freed whole.
void B4sFloor(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::uint64_t allocs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<b2World>(b2Vec2(0, 0));
    for (int i = 0; i < n; ++i) {
      addSensorBox(*world, gridPlace(i), true);
    }
    state.ResumeTiming();
    std::uint64_t before = bench::allocations();
    world.reset();
    allocs += bench::allocations() - before;
  }
  state.counters["allocs/iter"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations() * n);
}

const bool registered = [] {
  benchmark::RegisterBenchmark("B4/ours", B4Ours)->Arg(2000)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("B4/floor", B4Floor)->Arg(2000)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("B4q/ours", B4qOurs)->Arg(2000);
  benchmark::RegisterBenchmark("B4q/floor", B4qFloor)->Arg(2000);
  benchmark::RegisterBenchmark("B4s/ours", B4sOurs)->Arg(2000)->Arg(10000)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("B4s/floor", B4sFloor)->Arg(2000)->Arg(10000)->Unit(benchmark::kMicrosecond);
  return true;
}();

}  // namespace
