// One frame of the runtime at scale: idle components, waiting sequences,
// and loading a large scene file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "engine/engine_components.h"
#include "engine/log.h"
#include "engine/reflect.h"
#include "engine/runtime.h"
#include "engine/scene_catalogue.h"

using namespace engine;

namespace {

struct Idle : Component {
  static void reflect(ClassBuilder<Idle>&) {}
  void update() override {}
};

struct Waiter : Component {
  static void reflect(ClassBuilder<Waiter>& c) { c.field("n", &Waiter::n); }
  int n = 0;
  Routine loop() {
    for (;;) {
      co_await nextFrame();
      ++n;
    }
  }
};

void registerOnce() {
  static bool done = [] {
    registerEngineComponents(Registry::global());
    Registry::global().add<Idle>("BenchIdle");
    Registry::global().add<Waiter>("BenchWaiter");
    return true;
  }();
  (void)done;
}

void BM_FrameIdleComponents(benchmark::State& state) {
  registerOnce();
  Runtime rt(RuntimeConfig{});
  for (int i = 0; i < state.range(0); ++i) rt.createObject("o").addComponent<Idle>();
  rt.frame(1.f / 60);
  for (auto _ : state) rt.frame(1.f / 60);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameIdleComponents)->Arg(1000)->Arg(10000);

void BM_FrameSequencesWaitingAFrame(benchmark::State& state) {
  registerOnce();
  Runtime rt(RuntimeConfig{});
  for (int i = 0; i < state.range(0); ++i) {
    auto& w = rt.createObject("o").addComponent<Waiter>();
    w.startRoutine(w.loop());
  }
  rt.frame(1.f / 60);
  for (auto _ : state) rt.frame(1.f / 60);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameSequencesWaitingAFrame)->Arg(1000)->Arg(10000);

void BM_LoadSceneOf1000Objects(benchmark::State& state) {
  registerOnce();
  namespace fs = std::filesystem;
  fs::path root = fs::temp_directory_path() / "playnest-bench-scene";
  fs::create_directories(root / "scenes");
  {
    Json objects = Json::array();
    for (int i = 0; i < 1000; ++i)
      objects.push_back({{"name", "Item" + std::to_string(i)},
                         {"position", {i % 40, i / 40, 0}},
                         {"components", Json::array({{{"type", "BoxCollider"}, {"size", {1, 1}}, {"isTrigger", true}},
                                                     {{"type", "BenchIdle"}}})}});
    std::ofstream(root / "scenes" / "Big.json") << Json{{"objects", objects}}.dump();
  }
  RuntimeConfig config;
  config.assetFolders = {root};
  Runtime rt(config);
  for (auto _ : state) {
    rt.loadSceneNow("Big");
    benchmark::DoNotOptimize(rt.allObjects().size());
  }
  fs::remove_all(root);
}
BENCHMARK(BM_LoadSceneOf1000Objects)->Unit(benchmark::kMillisecond);

}  // namespace
