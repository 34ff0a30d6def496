// CPU per frame of the bundled scenes (B8): the hub, the Play Zone and the
// play house, headless as a replay runs them (the recording services, the
// bundled assets), over their first second and over the second after a
// minute. Each frame is timed on the thread's CPU clock and its allocations
// counted; the case reports the 99th percentile, the worst frame and the
// allocations per frame.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "alloc_count.h"
#include "app/placeholder_scenes.h"
#include "cli/all_components.h"
#include "cli/default_paths.h"
#include "engine/runtime.h"
#include "platform/services.h"

namespace {

constexpr float kFrame = 1.f / 60;
constexpr int kWindow = 60;  // one second of frames

double threadCpuNs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

struct Scene {
  const char* label;
  const char* name;
};
const Scene kScenes[] = {{"hub", "MenuScene"}, {"playzone", "PlayZoneScene"}, {"playhouse", "PlayRoomHome"}};

// `second`: 1 measures the first second after the load, 61 the 61st.
void B8(benchmark::State& state, const Scene& scene, int second) {
  static bool registered = [] {
    cli::registerAllComponents();
    return true;
  }();
  (void)registered;
  namespace fs = std::filesystem;
  const fs::path data = fs::temp_directory_path() / ("playnest-bench-scenes-" + std::to_string(::getpid()));
  std::vector<double> times;
  std::uint64_t allocs = 0, worstAllocs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fs::create_directories(data);
    {
      platform::TestServices services = platform::installTestServices(platform::testSettings(data));
      engine::RuntimeConfig config;
      config.assetFolders = cli::defaultAssetFolders();
      config.dataFolder = data;
      engine::Runtime rt(config);
      app::addPlaceholderScenes(rt);
      rt.addFrameHook([](engine::Runtime& r) { platform::services().poll(r.time().realTime); });
      if (!rt.loadSceneNow(scene.name) || rt.activeSceneName() != scene.name) {
        state.SkipWithError("the scene did not load");
        break;
      }
      for (int i = 0; i < (second - 1) * kWindow; ++i) rt.frame(kFrame);
      state.ResumeTiming();
      for (int i = 0; i < kWindow; ++i) {
        const std::uint64_t a0 = bench::allocations();
        const double t0 = threadCpuNs();
        rt.frame(kFrame);
        const double t = threadCpuNs() - t0;
        const std::uint64_t a = bench::allocations() - a0;
        times.push_back(t);
        allocs += a;
        worstAllocs = std::max(worstAllocs, a);
      }
      state.PauseTiming();
    }
    fs::remove_all(data);
    state.ResumeTiming();
  }
  if (times.empty()) return;
  std::sort(times.begin(), times.end());
  const auto at = [&](double q) { return times[std::min(times.size() - 1, static_cast<std::size_t>(q * static_cast<double>(times.size())))]; };
  state.counters["p99_ms"] = at(0.99) / 1e6;
  state.counters["max_ms"] = times.back() / 1e6;
  state.counters["allocs/frame"] = static_cast<double>(allocs) / static_cast<double>(times.size());
  state.counters["worst_allocs/frame"] = static_cast<double>(worstAllocs);
}

const bool registered = [] {
  for (const Scene& s : kScenes)
    for (int second : {1, 61})
      benchmark::RegisterBenchmark(("B8/" + std::string(s.label) + "/" + std::to_string(second) + "s").c_str(),
                                   [&s, second](benchmark::State& st) { B8(st, s, second); })
          ->Iterations(1)
          ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace
