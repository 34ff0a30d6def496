// Scene loading (B6): a generated scene of N objects (a box trigger and a
// component each) read from its file, the reader's parse alone, and every
// bundled scene (assets/scenes) loaded and switched to from the hub.
//
//   B6/ours/N      load of the N-object scene, the switch away not counted
//   B6/floor/N     nlohmann-json parse of the same bytes
//   B6/peer/N      simdjson DOM parse of the same bytes
//   B6p/ours/N     the loader's own parse (SceneDocument), bytes per second
//   B6s/ours/S     load of bundled scene S, the switch away not counted
//   B6s/floor/S    nlohmann-json parse of S;  B6s/peer/S: simdjson parse of S
//   B6w/ours/S     one scene switch, alternately the hub to S and S to the hub,
//                  the old scene's teardown included
#include <benchmark/benchmark.h>
#include <simdjson.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "alloc_count.h"
#include "app/placeholder_scenes.h"
#include "cli/all_components.h"
#include "cli/default_paths.h"
#include "engine/scene/reflect.h"
#include "engine/core/runtime.h"
#include "engine/scene/scene_catalogue.h"
#include "engine/scene/scene_document.h"
#include "platform/services.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

// A component with no callback of its own, so the load is what is measured.
struct LoadQuiet : Component {
  static void reflect(ClassBuilder<LoadQuiet>&) {}
};

void registerOnce() {
  static bool done = [] {
    cli::registerAllComponents();
    Registry::global().add<LoadQuiet>("BenchLoadQuiet");
    return true;
  }();
  (void)done;
}

std::string fileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A scratch folder of scene files, gone with the case.
struct ScratchScenes {
  fs::path root;
  explicit ScratchScenes(const std::string& tag) {
    root = fs::temp_directory_path() / ("playnest-bench-load-" + std::to_string(::getpid()) + "-" + tag);
    fs::create_directories(root / "scenes");
    std::ofstream(root / "scenes" / "Empty.json") << R"({"objects": []})";
  }
  ~ScratchScenes() { fs::remove_all(root); }
};

std::string generatedScene(int objects) {
  Json list = Json::array();
  for (int i = 0; i < objects; ++i)
    list.push_back({{"name", "Item" + std::to_string(i)},
                    {"position", {i % 40, i / 40, 0}},
                    {"components", Json::array({{{"type", "BoxCollider"}, {"size", {1, 1}}, {"isTrigger", true}},
                                                {{"type", "BenchLoadQuiet"}}})}});
  return Json{{"objects", list}}.dump();
}

void reportBytes(benchmark::State& state, std::size_t bytes) {
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}

void reportItems(benchmark::State& state, std::size_t bytes) {
  reportBytes(state, bytes);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void parseWithNlohmann(benchmark::State& state, const std::string& bytes) {
  bench::AllocScope allocs;
  for (auto _ : state) {
    Json j = Json::parse(bytes);
    benchmark::DoNotOptimize(j.size());
  }
  allocs.report(state);
}

void parseWithSimdjson(benchmark::State& state, const std::string& bytes) {
  simdjson::dom::parser parser;
  simdjson::padded_string padded(bytes);
  bench::AllocScope allocs;
  for (auto _ : state) {
    simdjson::dom::element doc;
    if (parser.parse(padded).get(doc)) state.SkipWithError("simdjson refused the scene");
    benchmark::DoNotOptimize(doc);
  }
  allocs.report(state);
}

// ---- B6: the generated scene of N objects ----

void B6Ours(benchmark::State& state) {
  registerOnce();
  ScratchScenes scratch("n" + std::to_string(state.range(0)));
  const std::string bytes = generatedScene(static_cast<int>(state.range(0)));
  std::ofstream(scratch.root / "scenes" / "Big.json") << bytes;
  RuntimeConfig config;
  config.assetFolders = {scratch.root};
  Runtime rt(config);
  bench::AllocScope allocs;
  for (auto _ : state) {
    state.PauseTiming();
    rt.loadSceneNow("Empty");
    state.ResumeTiming();
    rt.loadSceneNow("Big");
    if (rt.objects().componentCount() != 2 * static_cast<std::size_t>(state.range(0)))
      state.SkipWithError("the scene was refused");
  }
  allocs.report(state);
  reportItems(state, bytes.size());
}

void B6Floor(benchmark::State& state) {
  const std::string bytes = generatedScene(static_cast<int>(state.range(0)));
  parseWithNlohmann(state, bytes);
  reportItems(state, bytes.size());
}

void B6Peer(benchmark::State& state) {
  const std::string bytes = generatedScene(static_cast<int>(state.range(0)));
  parseWithSimdjson(state, bytes);
  reportItems(state, bytes.size());
}

void B6ParseOurs(benchmark::State& state) {
  const std::string bytes = generatedScene(static_cast<int>(state.range(0)));
  bench::AllocScope allocs;
  for (auto _ : state) {
    SceneDocument doc = SceneDocument::parse(bytes, "Big.json");
    benchmark::DoNotOptimize(&doc);
  }
  allocs.report(state);
  reportItems(state, bytes.size());
}

// ---- B6s, B6w: the bundled scenes ----

fs::path bundledScenes() { return cli::defaultAssetFolders().front() / "scenes"; }

// The program's runtime as a replay runs it: recording services, bundled
// and generated assets, the stand-in scenes.
struct BundledRuntime {
  ScratchScenes scratch{"bundled"};
  std::optional<platform::TestServices> services;
  std::optional<Runtime> rt;
  BundledRuntime() {
    registerOnce();
    services.emplace(platform::installTestServices(platform::testSettings(scratch.root / "data")));
    RuntimeConfig config;
    config.assetFolders = cli::defaultAssetFolders();
    config.dataFolder = scratch.root / "data";
    rt.emplace(config);
    app::addPlaceholderScenes(*rt);
    rt->scenes().addFile("Empty", scratch.root / "scenes" / "Empty.json");
  }
  ~BundledRuntime() {
    rt.reset();
    services.reset();
  }
};

void B6sOurs(benchmark::State& state, const std::string& scene) {
  BundledRuntime b;
  bench::AllocScope allocs;
  for (auto _ : state) {
    state.PauseTiming();
    b.rt->loadSceneNow("Empty");
    state.ResumeTiming();
    b.rt->loadSceneNow(scene);
    if (b.rt->activeSceneName() != scene || b.rt->allObjects().empty()) state.SkipWithError("the scene was refused");
  }
  allocs.report(state);
  reportBytes(state, fs::file_size(bundledScenes() / (scene + ".json")));
}

void B6sFloor(benchmark::State& state, const std::string& scene) {
  const std::string bytes = fileBytes(bundledScenes() / (scene + ".json"));
  parseWithNlohmann(state, bytes);
  reportBytes(state, bytes.size());
}

void B6sPeer(benchmark::State& state, const std::string& scene) {
  const std::string bytes = fileBytes(bundledScenes() / (scene + ".json"));
  parseWithSimdjson(state, bytes);
  reportBytes(state, bytes.size());
}

void B6wOurs(benchmark::State& state, const std::string& scene) {
  BundledRuntime b;
  const std::string hub = "MenuScene";
  b.rt->loadSceneNow(hub);
  bench::AllocScope allocs;
  for (auto _ : state) {
    const std::string& to = b.rt->activeSceneName() == hub ? scene : hub;
    b.rt->loadSceneNow(to);
    if (b.rt->activeSceneName() != to) state.SkipWithError("the scene was refused");
  }
  allocs.report(state);
}

// A scene file holds at most 50k objects.
void sceneSizes(benchmark::internal::Benchmark* b) {
  b->Arg(1000)->Arg(2000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
}

const bool registered = [] {
  benchmark::RegisterBenchmark("B6/ours", B6Ours)->Apply(sceneSizes);
  benchmark::RegisterBenchmark("B6/floor", B6Floor)->Apply(sceneSizes);
  benchmark::RegisterBenchmark("B6/peer", B6Peer)->Apply(sceneSizes);
  benchmark::RegisterBenchmark("B6p/ours", B6ParseOurs)->Apply(sceneSizes);
  std::vector<std::string> scenes;
  std::error_code ec;
  for (auto& entry : fs::directory_iterator(bundledScenes(), ec))
    if (entry.path().extension() == ".json") scenes.push_back(entry.path().stem().string());
  std::sort(scenes.begin(), scenes.end());
  for (auto& s : scenes) {
    benchmark::RegisterBenchmark(("B6s/ours/" + s).c_str(), B6sOurs, s)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("B6s/floor/" + s).c_str(), B6sFloor, s)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("B6s/peer/" + s).c_str(), B6sPeer, s)->Unit(benchmark::kMillisecond);
    if (s != "MenuScene")
      benchmark::RegisterBenchmark(("B6w/ours/" + s).c_str(), B6wOurs, s)->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
