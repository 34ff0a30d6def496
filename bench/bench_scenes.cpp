// CPU per frame of the bundled scenes (B8): all fourteen, as a replay runs
// them (the recording services, the bundled assets), over their first second and over the second after a minute. Each
// frame is timed on the thread's CPU clock and its allocations counted; the
// case reports the 99th percentile, the worst frame and the allocations per
// frame, and the median frame, steadier than the worst on a loaded machine.
//
// B8/<scene>/<second>s runs them headless. B8drawn/<scene>/<second>s runs the
// same scenes as the program's screenshot does (its session, decoded
// pictures, the shell's renderer on SDL's software renderer at 1280 x 720,
// the overlays) and draws every measured frame, so the figure holds the
// world, the UI, the texts and SDL's own pixel work. The minute before
// second 61 runs undrawn, as a screenshot's does, but for its last second,
// which fills the drawing's caches as a window's earlier frames would.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_ttf.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "alloc_count.h"
#include "app/placeholder_scenes.h"
#include "cli/all_components.h"
#include "cli/default_paths.h"
#include "engine/core/runtime.h"
#include "platform/services.h"
#include "screens/letterbox.h"
#include "screens/overlays.h"
#include "launch/session.h"
#include "sdl/sdl_renderer.h"

namespace {

constexpr float kFrame = 1.f / 60;
constexpr int kWindow = 60;  // one second of frames
constexpr int kWidth = 1280, kHeight = 720;

double threadCpuNs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

struct Scene {
  const char* label;
  const char* name;
};
const Scene kScenes[] = {{"hub", "MenuScene"},
                         {"playzone", "PlayZoneScene"},
                         {"playhouse", "PlayRoomHome"},
                         {"minigames", "MiniGamesHome"},
                         {"airhockey", "AirHockeyHome"},
                         {"basketball", "BasketBallHome"},
                         {"bowling", "BowlingHome"},
                         {"cartoons", "CartoonHome"},
                         {"darts", "DartHome"},
                         {"football", "FootballHome"},
                         {"gallery", "Gallery"},
                         {"mathquiz", "MathQuiz"},
                         {"painting", "PaintingHome"},
                         {"solarsystem", "SolarSystemHome"}};

// The frames of one measured window and what they cost.
struct Frames {
  std::vector<double> times;
  std::uint64_t allocs = 0, worstAllocs = 0;

  template <class F>
  void measure(F&& frame) {
    for (int i = 0; i < kWindow; ++i) {
      const std::uint64_t a0 = bench::allocations();
      const double t0 = threadCpuNs();
      frame();
      const double t = threadCpuNs() - t0;
      const std::uint64_t a = bench::allocations() - a0;
      times.push_back(t);
      allocs += a;
      worstAllocs = std::max(worstAllocs, a);
    }
  }

  void report(benchmark::State& state) {
    if (times.empty()) return;
    std::sort(times.begin(), times.end());
    const auto at = [&](double q) {
      return times[std::min(times.size() - 1, static_cast<std::size_t>(q * static_cast<double>(times.size())))];
    };
    state.counters["median_ms"] = at(0.5) / 1e6;
    state.counters["p99_ms"] = at(0.99) / 1e6;
    state.counters["max_ms"] = times.back() / 1e6;
    state.counters["allocs/frame"] = static_cast<double>(allocs) / static_cast<double>(times.size());
    state.counters["worst_allocs/frame"] = static_cast<double>(worstAllocs);
  }
};

std::filesystem::path dataFolder() {
  return std::filesystem::temp_directory_path() / ("playnest-bench-scenes-" + std::to_string(::getpid()));
}

// `second`: 1 measures the first second after the load, 61 the 61st.
void B8(benchmark::State& state, const Scene& scene, int second) {
  static bool registered = [] {
    cli::registerAllComponents();
    return true;
  }();
  (void)registered;
  namespace fs = std::filesystem;
  const fs::path data = dataFolder();
  Frames frames;
  for (auto _ : state) {
    state.PauseTiming();
    fs::create_directories(data);
    {
      platform::installTestServices(platform::testSettings(data));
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
      frames.measure([&] { rt.frame(kFrame); });
      state.PauseTiming();
    }
    fs::remove_all(data);
    state.ResumeTiming();
  }
  frames.report(state);
}

// A 1280 x 720 picture in memory with SDL's software renderer on it, as the
// screenshot draws.
struct SoftwareScreen {
  SoftwareScreen() {
    SDL_Init(0);
    TTF_Init();
    surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
    renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  }
  ~SoftwareScreen() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    TTF_Quit();
    SDL_Quit();
  }
  SoftwareScreen(const SoftwareScreen&) = delete;
  SoftwareScreen& operator=(const SoftwareScreen&) = delete;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
};

void B8drawn(benchmark::State& state, const Scene& scene, int second) {
  namespace fs = std::filesystem;
  const fs::path data = dataFolder();
  Frames frames;
  for (auto _ : state) {
    state.PauseTiming();
    {
      SoftwareScreen screen;
      if (!screen.renderer) {
        state.SkipWithError("no software renderer");
        break;
      }
      launch::ProgramOptions options;
      options.scene = scene.name;
      options.mute = true;
      options.seed = 1;
      options.width = kWidth;
      options.height = kHeight;
      options.settings = platform::testSettings(data);
      launch::Session session(options);
      engine::Runtime& rt = session.runtime();
      sdl::SdlRenderer drawing(screen.renderer, false);
      const auto fit = [&](engine::Runtime& r) {
        screens::Letterbox box = screens::fitLetterbox(kWidth, kHeight, screens::canvasAspect(r, 1280.f / 720.f));
        drawing.setLetterbox(box);
        r.setScreenSize(box.width, box.height);
      };
      fit(rt);
      screens::Overlays overlays;
      drawing.setOverlays(&overlays);
      const int hook = rt.addFrameHook(fit);
      if (!session.start(scene.name) || rt.activeSceneName() != scene.name) {
        state.SkipWithError("the scene did not load");
        break;
      }
      rt.setPaused(false);
      overlays.update(rt.screenWidth(), rt.screenHeight());
      const int undrawn = std::max(0, (second - 2) * kWindow);
      for (int i = 0; i < undrawn; ++i) rt.frame(kFrame);
      rt.setRenderer(&drawing);
      for (int i = undrawn; i < (second - 1) * kWindow; ++i) rt.frame(kFrame);
      state.ResumeTiming();
      frames.measure([&] {
        rt.frame(kFrame);
        SDL_RenderFlush(screen.renderer);
      });
      state.PauseTiming();
      rt.setRenderer(nullptr);
      rt.removeFrameHook(hook);
    }
    fs::remove_all(data);
    state.ResumeTiming();
  }
  frames.report(state);
}

const bool registered = [] {
  for (const Scene& s : kScenes)
    for (int second : {1, 61}) {
      const std::string at = "/" + std::string(s.label) + "/" + std::to_string(second) + "s";
      benchmark::RegisterBenchmark(("B8" + at).c_str(), [&s, second](benchmark::State& st) { B8(st, s, second); })
          ->Iterations(1)
          ->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark(("B8drawn" + at).c_str(),
                                   [&s, second](benchmark::State& st) { B8drawn(st, s, second); })
          ->Iterations(1)
          ->Unit(benchmark::kMillisecond);
    }
  return true;
}();

}  // namespace
