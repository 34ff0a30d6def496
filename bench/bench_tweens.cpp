// Tweens stepped per frame (B3): N position tweens with easing, through the
// runtime, as a flat loop over plain structs, and through tweeny.
#include <benchmark/benchmark.h>
#include <tweeny/tweeny.h>

#include <vector>

#include "alloc_count.h"
#include "frame_loop.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/time/tweens.h"

using namespace engine;

namespace {

// Advances N looping tweens once per pass and reports the cost three ways, first for three-value
// moves and then for single-value scales. The runtime cases create one object per tween and hand
// the stepping to the shared frame loop. The flat and tweeny cases own their arrays and step them
// inline, with a memory clobber after each pass so that the compiler cannot drop the stores. All
// of them run there and back, so the number of live tweens stays at N however many iterations the
// library picks.
constexpr float kFrame = 1.f / 60;

// Looping for ever (there and back) so that no tween finishes while it is measured.
void B3Ours(benchmark::State& state) {
  Runtime rt(RuntimeConfig{});
  const auto n = state.range(0);
  for (int i = 0; i < n; ++i) {
    Transform& t = rt.createObject("o").transform();
    // A loop count of -1 repeats without end, and Yoyo reverses direction on each loop. The
    // targets differ by index: object 5 moves to (5, 1, 0).
    tweenLocalMove(t, {static_cast<float>(i), 1, 0}, 1.f).setLoops(-1, LoopType::Yoyo);
  }
  bench::measureFrames(state, rt, n);
}

struct FlatTween {
  float from[3];
  float to[3];
  // Points at the first of three consecutive floats owned by the caller's vector, which must not
  // be resized while tweens refer to it.
  float* target;
  float elapsed;
  float duration;
  bool back;
};

void B3Floor(benchmark::State& state) {
  const auto n = state.range(0);
  // Sized in full before any address is taken, so the pointers stored in the tweens stay valid for
  // the whole run.
  std::vector<float> positions(static_cast<std::size_t>(n) * 3);
  std::vector<FlatTween> tweens;
  for (int i = 0; i < n; ++i)
    tweens.push_back({{0, 0, 0}, {static_cast<float>(i), 1, 0}, &positions[static_cast<std::size_t>(i) * 3], 0, 1, false});
  bench::AllocScope allocs;
  for (auto _ : state) {
    for (FlatTween& t : tweens) {
      t.elapsed += kFrame;
      if (t.elapsed >= t.duration) {
        // Subtracting the duration instead of zeroing keeps the overshoot, so a leg's length does
        // not drift. One subtraction is enough because a frame of 1/60 is far shorter than the
        // duration of 1.
        t.elapsed -= t.duration;
        t.back = !t.back;
      }
      float p = t.elapsed / t.duration;
      // Mirroring the progress retraces the same curve: 0.25 into the way back gives p = 0.75, the
      // point passed at 0.75 on the way out. At the turn p stays near 1, so the value does not
      // jump.
      if (t.back) p = 1 - p;
      // Quadratic ease-out: p = 0.5 gives 0.75, while 0 and 1 map to themselves.
      float e = p * (2 - p);
      for (int k = 0; k < 3; ++k) t.target[k] = t.from[k] + (t.to[k] - t.from[k]) * e;
    }
    benchmark::ClobberMemory();
  }
  allocs.report(state);
  // Counts tweens rather than passes, so the reported rate can be compared across sizes.
  state.SetItemsProcessed(state.iterations() * n);
}

void B3Peer(benchmark::State& state) {
  const auto n = state.range(0);
  using Tween = tweeny::tween<float, float, float>;
  std::vector<Tween> tweens;
  std::vector<float> positions(static_cast<std::size_t>(n) * 3);
  for (int i = 0; i < n; ++i)
    tweens.push_back(tweeny::from(0.f, 0.f, 0.f)
                         .to(static_cast<float>(i), 1.f, 0.f)
                         .during(1000)
                         .via(tweeny::easing::quadraticOut));
  bench::AllocScope allocs;
  for (auto _ : state) {
    for (std::size_t i = 0; i < tweens.size(); ++i) {
      Tween& t = tweens[i];
      // Steps are whole milliseconds here: at 16 a time, a leg of 1000 reaches its end on the 63rd
      // step, where tweeny clamps the progress to 1.
      const auto& v = t.step(16);
      positions[i * 3] = v[0];
      positions[i * 3 + 1] = v[1];
      positions[i * 3 + 2] = v[2];
      // tweeny stops at either end of its range, so the direction is turned by hand there;
      // otherwise later steps would leave the values where they are.
      if (t.progress() >= 1.f) t.backward();
      else if (t.progress() <= 0.f) t.forward();
    }
    benchmark::ClobberMemory();
  }
  allocs.report(state);
  state.SetItemsProcessed(state.iterations() * n);
}

// B3one: the same with one eased value per tween (a horizontal scale), where
// a library's per-value work is least and the runtime's per-tween work shows.
void B3OneOurs(benchmark::State& state) {
  Runtime rt(RuntimeConfig{});
  const auto n = state.range(0);
  for (int i = 0; i < n; ++i) {
    Transform& t = rt.createObject("o").transform();
    // Scales run from 1 to 1 + i, so tween 0 has equal ends and still counts as one of the N.
    tweenScaleX(t, 1.f + static_cast<float>(i), 1.f).setLoops(-1, LoopType::Yoyo);
  }
  bench::measureFrames(state, rt, n);
}

struct FlatOneTween {
  float from, to;
  // Refers to a single float in the caller's vector, under the same rule that the vector keeps its
  // size.
  float* target;
  float elapsed, duration;
  bool back;
};

void B3OneFloor(benchmark::State& state) {
  const auto n = state.range(0);
  std::vector<float> values(static_cast<std::size_t>(n));
  std::vector<FlatOneTween> tweens;
  for (int i = 0; i < n; ++i)
    tweens.push_back({1, 1.f + static_cast<float>(i), &values[static_cast<std::size_t>(i)], 0, 1, false});
  bench::AllocScope allocs;
  for (auto _ : state) {
    for (FlatOneTween& t : tweens) {
      t.elapsed += kFrame;
      if (t.elapsed >= t.duration) {
        // Carries the overshoot into the next leg, as the three-value loop does, so both floors
        // differ only in the number of values eased.
        t.elapsed -= t.duration;
        t.back = !t.back;
      }
      float p = t.elapsed / t.duration;
      if (t.back) p = 1 - p;
      *t.target = t.from + (t.to - t.from) * (p * (2 - p));
    }
    benchmark::ClobberMemory();
  }
  allocs.report(state);
  state.SetItemsProcessed(state.iterations() * n);
}

void B3OnePeer(benchmark::State& state) {
  const auto n = state.range(0);
  using Tween = tweeny::tween<float>;
  std::vector<Tween> tweens;
  std::vector<float> values(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i)
    tweens.push_back(tweeny::from(1.f).to(1.f + static_cast<float>(i)).during(1000).via(tweeny::easing::quadraticOut));
  bench::AllocScope allocs;
  for (auto _ : state) {
    for (std::size_t i = 0; i < tweens.size(); ++i) {
      Tween& t = tweens[i];
      values[i] = t.step(16);
      // Turned after the value is stored, so the end value itself is written before the tween
      // heads back.
      if (t.progress() >= 1.f) t.backward();
      else if (t.progress() <= 0.f) t.forward();
    }
    benchmark::ClobberMemory();
  }
  allocs.report(state);
  state.SetItemsProcessed(state.iterations() * n);
}

// Shared by the six registrations below, so every row has its counterparts at the same N.
void sizes(benchmark::internal::Benchmark* b) { b->Arg(1000)->Arg(10000)->Arg(65536)->Arg(100000); }

// The initialiser runs during static initialisation, which registers the cases before main starts
// the library.
const bool registered = [] {
  benchmark::RegisterBenchmark("B3/ours", B3Ours)->Apply(sizes);
  benchmark::RegisterBenchmark("B3/floor", B3Floor)->Apply(sizes);
  benchmark::RegisterBenchmark("B3/peer", B3Peer)->Apply(sizes);
  benchmark::RegisterBenchmark("B3one/ours", B3OneOurs)->Apply(sizes);
  benchmark::RegisterBenchmark("B3one/floor", B3OneFloor)->Apply(sizes);
  benchmark::RegisterBenchmark("B3one/peer", B3OnePeer)->Apply(sizes);
  return true;
}();

}  // namespace
