#pragma once
// The measured loop of the frame benchmarks: a few frames to settle (starts,
// first tween steps), then one runtime frame per iteration.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "alloc_count.h"
#include "engine/core/runtime.h"

namespace bench {

inline void measureFrames(benchmark::State& state, engine::Runtime& rt, std::int64_t itemsPerFrame) {
  constexpr float kFrame = 1.f / 60;
  for (int i = 0; i < 3; ++i) rt.frame(kFrame);
  AllocScope allocs;
  for (auto _ : state) rt.frame(kFrame);
  allocs.report(state);
  state.SetItemsProcessed(state.iterations() * itemsPerFrame);
}

}  // namespace bench
