#pragma once
// Allocations per iteration: the benchmark binaries replace the global
// operator new with a counting one (alloc_count.cpp), so every case can say
// how often its loop reaches the heap.
#include <benchmark/benchmark.h>

#include <cstdint>

namespace bench {

// Every operator new of the process so far.
std::uint64_t allocations();

// Counts from construction; report() sets the "allocs/iter" counter.
class AllocScope {
 public:
  AllocScope() : start_(allocations()) {}
  void report(benchmark::State& state) const {
    auto n = static_cast<double>(allocations() - start_);
    state.counters["allocs/iter"] = n / static_cast<double>(state.iterations() ? state.iterations() : 1);
  }

 private:
  std::uint64_t start_;
};

}  // namespace bench
