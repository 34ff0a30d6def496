// The frame of the runtime against what the same work costs at its floor:
// per-frame callbacks (B1) and sleeping and due sequences (B2); scene loads
// (B6) are in bench_load.cpp. Every family runs <row>/ours, <row>/floor and,
// where a library would be the alternative, <row>/peer in the same binary and
// the same run.
#include <benchmark/benchmark.h>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include <coroutine>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "alloc_count.h"
#include "frame_loop.h"
#include "engine/scene/engine_components.h"
#include "engine/core/log.h"
#include "engine/core/object_store.h"
#include "engine/scene/reflect.h"
#include "engine/core/runtime.h"
#include "engine/scene/scene_catalogue.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.f / 60;

struct Ticker : Component {
  static void reflect(ClassBuilder<Ticker>& c) { c.op("Tick", &Ticker::tick); }
  int n = 0;
  void update() override { ++n; }
  void tick() { ++n; }
};

// A component with no per-frame callback of its own.
struct Quiet : Component {
  static void reflect(ClassBuilder<Quiet>& c) { c.op("Tick", &Quiet::tick); }
  int n = 0;
  void tick() { ++n; }
  Routine sleep() {
    for (;;) co_await wait(1e9);
  }
  Routine once() {
    ++n;
    co_return;
  }
  Routine everyFrame() {
    for (;;) {
      co_await nextFrame();
      ++n;
    }
  }
};

void registerOnce() {
  static bool done = [] {
    registerEngineComponents(Registry::global());
    Registry::global().add<Ticker>("BenchTicker");
    Registry::global().add<Quiet>("BenchQuiet");
    return true;
  }();
  (void)done;
}

// ---- B1: one frame of N components with an every-frame callback, 30 % disabled ----

void B1Ours(benchmark::State& state) {
  registerOnce();
  Runtime rt(RuntimeConfig{});
  const auto n = state.range(0);
  for (int i = 0; i < n; ++i) {
    auto& t = rt.createObject("o").addComponent<Ticker>();
    if (i % 10 < 3) t.setEnabled(false);
  }
  bench::measureFrames(state, rt, n);
}

struct FloorBase {
  virtual ~FloorBase() = default;
  virtual void update() = 0;
};
struct FloorTicker : FloorBase {
  int n = 0;
  void update() override { ++n; }
};

// The floor's pass. It must stay a virtual call through the table: with
// every override of FloorBase in view, the compiler would otherwise turn the
// call into a bare increment, and the floor would not be what it names.
#if defined(__GNUC__) && !defined(__clang__)
[[gnu::optimize("no-devirtualize", "no-devirtualize-speculatively"), gnu::noinline]]
#else
[[gnu::noinline]]
#endif
void floorPass(const std::vector<FloorBase*>& enabled) {
  for (FloorBase* b : enabled) b->update();
}

void B1Floor(benchmark::State& state) {
  const auto n = state.range(0);
  std::vector<std::unique_ptr<FloorBase>> owned;
  std::vector<FloorBase*> enabled;
  for (int i = 0; i < n; ++i) {
    owned.push_back(std::make_unique<FloorTicker>());
    if (i % 10 >= 3) enabled.push_back(owned.back().get());
  }
  bench::AllocScope allocs;
  for (auto _ : state) {
    floorPass(enabled);
    benchmark::ClobberMemory();
  }
  allocs.report(state);
  state.SetItemsProcessed(state.iterations() * n);
}

// Creating and destroying one object with a component beside N others.
void B1cOurs(benchmark::State& state) {
  registerOnce();
  Runtime rt(RuntimeConfig{});
  for (int i = 0; i < state.range(0); ++i) rt.createObject("o").addComponent<Ticker>();
  rt.frame(kFrame);
  bench::AllocScope allocs;
  for (auto _ : state) {
    SceneObject& o = rt.createObject("short");
    o.addComponent<Ticker>();
    rt.destroy(o);
    rt.objects().removeDestroyed();
  }
  allocs.report(state);
}

void B1cFloor(benchmark::State& state) {
  std::vector<std::unique_ptr<FloorBase>> owned;
  for (int i = 0; i < state.range(0); ++i) owned.push_back(std::make_unique<FloorTicker>());
  bench::AllocScope allocs;
  for (auto _ : state) {
    owned.push_back(std::make_unique<FloorTicker>());
    owned.back()->update();
    owned.pop_back();
  }
  allocs.report(state);
}

// ---- B2: N sleeping sequences, N/10 due every frame, N/10 delayed calls waiting ----

void B2Ours(benchmark::State& state) {
  registerOnce();
  Runtime rt(RuntimeConfig{});
  const auto sleeping = state.range(0);
  const auto due = sleeping / 10;
  for (int i = 0; i < sleeping; ++i) {
    auto& q = rt.createObject("s").addComponent<Quiet>();
    q.startRoutine(q.sleep());
    if (i < due) q.invokeRepeating("Tick", 1e6, 1e6);
  }
  for (int i = 0; i < due; ++i) {
    auto& q = rt.createObject("d").addComponent<Quiet>();
    q.startRoutine(q.everyFrame());
  }
  bench::measureFrames(state, rt, due);
}

struct BareTask {
  struct promise_type {
    BareTask get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  std::coroutine_handle<promise_type> handle;
};

BareTask bareLoop(int& n) {
  for (;;) {
    co_await std::suspend_always{};
    ++n;
  }
}

void B2Floor(benchmark::State& state) {
  const auto due = state.range(0) / 10;
  int n = 0;
  std::vector<std::coroutine_handle<>> handles;
  for (int i = 0; i < due; ++i) handles.push_back(bareLoop(n).handle);
  bench::AllocScope allocs;
  for (auto _ : state)
    for (auto h : handles) h.resume();
  allocs.report(state);
  benchmark::DoNotOptimize(n);
  for (auto h : handles) h.destroy();
  state.SetItemsProcessed(state.iterations() * due);
}

void B2Peer(benchmark::State& state) {
  const auto due = state.range(0) / 10;
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  luaL_dostring(L, "n = 0; function loop() while true do coroutine.yield(); n = n + 1 end end");
  std::vector<lua_State*> threads;
  for (int i = 0; i < due; ++i) {
    lua_State* t = lua_newthread(L);
    luaL_ref(L, LUA_REGISTRYINDEX);  // keeps the thread alive
    lua_getglobal(t, "loop");
    int results = 0;
    lua_resume(t, L, 0, &results);
    threads.push_back(t);
  }
  bench::AllocScope allocs;
  for (auto _ : state) {
    for (lua_State* t : threads) {
      int results = 0;
      lua_resume(t, L, 0, &results);
      lua_pop(t, results);
    }
  }
  allocs.report(state);
  lua_close(L);
  state.SetItemsProcessed(state.iterations() * due);
}

// ---- B2one: N one-shot sequences started and run to their end in a frame ----

void B2oneOurs(benchmark::State& state) {
  registerOnce();
  Runtime rt(RuntimeConfig{});
  const auto n = state.range(0);
  auto& q = rt.createObject("o").addComponent<Quiet>();
  rt.frame(kFrame);
  bench::AllocScope allocs;
  for (auto _ : state) {
    for (int i = 0; i < n; ++i) q.startRoutine(q.once());
    rt.frame(kFrame);  // where the ended ones are swept
  }
  allocs.report(state);
  benchmark::DoNotOptimize(q.n);
  state.SetItemsProcessed(state.iterations() * n);
}

struct BareOnce {
  struct promise_type {
    BareOnce get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  std::coroutine_handle<promise_type> handle;
};

BareOnce bareOnce(int& n) {
  ++n;
  co_return;
}

// The floor: each made, run to its end and freed.
void B2oneFloor(benchmark::State& state) {
  const auto n = state.range(0);
  int count = 0;
  bench::AllocScope allocs;
  for (auto _ : state)
    for (int i = 0; i < n; ++i) {
      auto h = bareOnce(count).handle;
      h.resume();
      h.destroy();
    }
  allocs.report(state);
  benchmark::DoNotOptimize(count);
  state.SetItemsProcessed(state.iterations() * n);
}

void sizes(benchmark::internal::Benchmark* b) { b->Arg(1000)->Arg(10000)->Arg(100000); }

const bool registered = [] {
  benchmark::RegisterBenchmark("B1/ours", B1Ours)->Apply(sizes);
  benchmark::RegisterBenchmark("B1/floor", B1Floor)->Apply(sizes);
  benchmark::RegisterBenchmark("B1c/ours", B1cOurs)->Arg(10000);
  benchmark::RegisterBenchmark("B1c/floor", B1cFloor)->Arg(10000);
  benchmark::RegisterBenchmark("B2/ours", B2Ours)->Apply(sizes);
  benchmark::RegisterBenchmark("B2/floor", B2Floor)->Apply(sizes);
  benchmark::RegisterBenchmark("B2/peer", B2Peer)->Apply(sizes);
  benchmark::RegisterBenchmark("B2one/ours", B2oneOurs)->Arg(1000);
  benchmark::RegisterBenchmark("B2one/floor", B2oneFloor)->Arg(1000);
  return true;
}();

}  // namespace
