// Tweens at scale: N tweens advanced in one frame, and starting N tweens.
#include <benchmark/benchmark.h>

#include "engine/runtime.h"
#include "engine/scene_object.h"
#include "engine/tweens.h"

using namespace engine;

namespace {

// Looping for ever so that no tween finishes while it is measured.
void startMoves(Runtime& rt, int n) {
  for (int i = 0; i < n; ++i) {
    Transform& t = rt.createObject("o").transform();
    tweenLocalMove(t, {static_cast<float>(i), 1, 0}, 1.f).setLoops(-1, LoopType::Yoyo);
  }
}

void BM_FrameWithTweens(benchmark::State& state) {
  Runtime rt(RuntimeConfig{});
  startMoves(rt, static_cast<int>(state.range(0)));
  rt.frame(1.f / 60);
  for (auto _ : state) rt.frame(1.f / 60);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithTweens)->Arg(1000)->Arg(10000);

void BM_FrameWithShakes(benchmark::State& state) {
  Runtime rt(RuntimeConfig{});
  for (int i = 0; i < state.range(0); ++i)
    shakePosition(rt.createObject("o").transform(), {.duration = 1.f, .strength = 2.f}).setLoops(-1);
  rt.frame(1.f / 60);
  for (auto _ : state) rt.frame(1.f / 60);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithShakes)->Arg(1000)->Arg(10000);

// A frame without tweens, to tell the tweens' share from the frame's own cost.
void BM_FrameWithoutTweens(benchmark::State& state) {
  Runtime rt(RuntimeConfig{});
  for (int i = 0; i < state.range(0); ++i) rt.createObject("o");
  rt.frame(1.f / 60);
  for (auto _ : state) rt.frame(1.f / 60);
}
BENCHMARK(BM_FrameWithoutTweens)->Arg(1000)->Arg(10000);

void BM_StartTweens(benchmark::State& state) {
  Runtime rt(RuntimeConfig{});
  std::vector<Transform*> targets;
  for (int i = 0; i < state.range(0); ++i) targets.push_back(&rt.createObject("o").transform());
  for (auto _ : state) {
    for (Transform* t : targets) tweenScale(*t, 1.2f, 0.5f).setDelay(0.1f);
    state.PauseTiming();
    rt.tweens().clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StartTweens)->Arg(1000)->Arg(10000);

}  // namespace
