// Costs of the collision world at the size of a busy scene: a thousand
// colliders, a quarter of them triggers, half boxes and half circles.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/physics_world.h"

namespace {

constexpr int kColliders = 1000;
constexpr int kColumns = 40;
constexpr float kSpacing = 1.5f;

engine::Vec2 gridPlace(int i) {
  return {static_cast<float>(i % kColumns) * kSpacing, static_cast<float>(i / kColumns) * kSpacing};
}

engine::ShapeDef shapeFor(int i, void* user) {
  engine::ShapeDef shape;
  shape.kind = i % 2 == 0 ? engine::ShapeKind::Box : engine::ShapeKind::Circle;
  shape.size = {1.0f + 0.1f * static_cast<float>(i % 5), 1.0f};
  shape.radius = 0.6f;
  shape.isTrigger = i % 4 == 0;
  shape.user = user;
  return shape;
}

struct Scene {
  engine::PhysicsWorld world;
  std::vector<engine::BodyId> ids;
  std::vector<int> owners = std::vector<int>(kColliders);

  Scene() {
    for (int i = 0; i < kColliders; ++i) {
      ids.push_back(world.create(shapeFor(i, &owners[i]), gridPlace(i), static_cast<float>(i % 90), {1, 1}));
    }
  }
};

void BM_PointQueryAmongColliders(benchmark::State& state) {
  Scene scene;
  // A fixed walk over the scene, landing on shapes and in the gaps between them.
  std::vector<engine::Vec2> points;
  for (int i = 0; i < 256; ++i) {
    points.push_back(gridPlace((i * 37) % kColliders) + engine::Vec2(0.3f * static_cast<float>(i % 4), 0.25f));
  }
  std::size_t next = 0;
  for (auto _ : state) {
    auto hits = scene.world.overlapPoint(points[next]);
    benchmark::DoNotOptimize(hits.data());
    next = (next + 1) % points.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PointQueryAmongColliders);

void BM_StepWithMovingColliders(benchmark::State& state) {
  Scene scene;
  int frame = 0;
  std::size_t enters = 0;
  auto onEnter = [&enters](void*, void*) { ++enters; };
  for (auto _ : state) {
    // Every collider sways by up to one cell, so overlaps start and end every few frames.
    for (int i = 0; i < kColliders; ++i) {
      float phase = 0.05f * static_cast<float>(frame) + 0.7f * static_cast<float>(i);
      engine::Vec2 sway(0.8f * std::sin(phase), 0.8f * std::cos(phase));
      scene.world.setTransform(scene.ids[i], gridPlace(i) + sway, static_cast<float>(frame % 360), {1, 1});
    }
    scene.world.step(1.0f / 60, onEnter);
    ++frame;
  }
  benchmark::DoNotOptimize(enters);
  state.counters["enters/frame"] = benchmark::Counter(static_cast<double>(enters) / frame);
}
BENCHMARK(BM_StepWithMovingColliders)->Unit(benchmark::kMicrosecond);

}  // namespace
