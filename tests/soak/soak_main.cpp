// The soak: `playnest_soak [--minutes M | --seconds S] [--scene NAME] [--seed N]`
// (`--plant-fault`, `--plant-leak`: the soak's own tests, which must see it fail)
// opens every scene of the bundled assets (pictures and voices as the program
// has them) in turn and plays it like a restless
// child for M simulated minutes (S seconds) each: seeded random taps, drags,
// idle pauses, the application sent to the background and back, and network
// changes (the content host on 127.0.0.1 reachable, refusing, the network off,
// the sample folder in place of a host). A tap that leaves the scene is
// followed there for a few seconds, then the scene is opened again.
//
// Time is the harness's: every frame is exactly 1/60 s of game time, however
// long it takes. It fails (exit code 1) on any line of the fault boundary in
// the log, on a scene that does not open, and on live memory that grows from
// the end of the first sampling interval to the end of the run by more than
// the tolerance (see docs/reliability.md); the sanitizers abort it on their own.
// After the play each scene is opened afresh and left alone for a few steady
// seconds: memory that grows there fails even the shortest run.
#include <malloc.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/placeholder_scenes.h"
#include "cli/all_components.h"
#include "cli/default_paths.h"
#include "daily/content_request.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/ui/pointer_driver.h"
#include "engine/core/runtime.h"
#include "engine/scene/scene_catalogue.h"
#include "harness/harness.h"
#include "platform/services.h"
#include "test_http_server.h"

#if defined(__SANITIZE_ADDRESS__)
#define PLAYNEST_SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PLAYNEST_SOAK_ASAN 1
#endif
#endif
#ifdef PLAYNEST_SOAK_ASAN
// The address sanitizer's runtime exports it; its header is not always installed.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

namespace fs = std::filesystem;

constexpr int kFps = 60;
constexpr float kFrame = 1.f / kFps;
constexpr int kAwayFrames = 5 * kFps;  // how long the child may wander off the scene
// Growth allowed from the first third of the run to the last (see Result):
// the noise of allocations in flight at a sample is a few hundred kilobytes;
// a leak of 50 bytes a frame over the middle third of twenty minutes is 1.2 MB.
constexpr double kToleranceBytes = 1024 * 1024;
// A few samples seconds apart cannot tell a cache that fills (the gallery's
// pictures, a painting's undo history) from a leak: shorter runs are not judged.
constexpr std::size_t kJudgedSamples = 6;
// The steady seconds after the play: a sample every half second, judged as
// the run is. Left alone a scene allocates nothing that it keeps, so memory
// kept every frame shows at once: a kilobyte a frame over the eight intervals
// between the first third and the last is 240 KB.
constexpr int kSteadyWarmFrames = 2 * kFps;
constexpr int kSteadyInterval = kFps / 2;
constexpr std::size_t kSteadySamples = 20;
constexpr double kSteadyToleranceBytes = 128 * 1024;

// Bytes the program holds from the allocator right now.
std::size_t liveBytes() {
#ifdef PLAYNEST_SOAK_ASAN
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

double megabytes(double bytes) { return bytes / (1024.0 * 1024.0); }

// Lines of the fault boundary (docs/logging.md): "<Class> on '<path>': <hook>: <what>",
// or "<where>: <what>" from a handler without a component.
bool isFaultLine(const std::string& line) {
  static const std::regex component(
      R"(^[A-Za-z_][A-Za-z0-9_]* on '[^']*': (on [a-z ]+|every frame|every fixed step|timed sequence|)"
      R"(timed sequence condition|delayed call [A-Za-z0-9_]+|copy field|[A-Za-z_][A-Za-z0-9_]*): )");
  static const std::regex handler(
      R"(^(frame hook|listener|render|scene load|scene loaded hook|physics step|pointer|ui events|tweens|)"
      R"(tween completion|audio): )");
  return std::regex_search(line, component) || std::regex_search(line, handler) ||
         line.find("unknown exception") != std::string::npos || line.find("was refused") != std::string::npos;
}

// The content server on 127.0.0.1, publishing the sample folder's files.
std::unique_ptr<platform::test::TestHttpServer> contentServer(const fs::path& sample) {
  auto server = std::make_unique<platform::test::TestHttpServer>();
  std::error_code ec;
  for (fs::recursive_directory_iterator it(sample, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    std::ifstream in(it->path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    server->route("/" + fs::relative(it->path(), sample).generic_string(), platform::test::reply(200, bytes.str()));
  }
  return server;
}

struct Counts {
  int frames = 0, taps = 0, drags = 0, idles = 0, backgrounds = 0, networkChanges = 0, visitsAway = 0;
};

// Live bytes at the end of each sampling interval, and their verdict.
struct Samples {
  std::vector<std::size_t> samples;
  std::size_t judgedFrom;  // fewer samples are not judged
  double tolerance;

  // The least the program held in the last third of the run over the most it
  // held in the first third: a cache or a bounded history that fills early
  // and then rises and falls does not count, memory that keeps growing does.
  std::size_t firstThird() const {
    std::size_t n = std::max<std::size_t>(1, samples.size() / 3);
    return *std::max_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(n));
  }
  std::size_t lastThird() const {
    std::size_t n = std::max<std::size_t>(1, samples.size() / 3);
    return *std::min_element(samples.end() - static_cast<std::ptrdiff_t>(n), samples.end());
  }
  double growth() const { return samples.size() < 2 ? 0 : double(lastThird()) - double(firstThird()); }
  bool judged() const { return samples.size() >= judgedFrom; }
  bool grows() const { return judged() && growth() > tolerance; }
};

struct Result {
  std::string scene;
  Counts counts;
  Samples play{{}, kJudgedSamples, kToleranceBytes};
  Samples steady{{}, kSteadySamples, kSteadyToleranceBytes};
  std::map<std::string, int> faults;
  std::map<std::string, int> lines;  // every other line, for the summary
  bool opened = true;

  bool clean() const { return opened && faults.empty() && !play.grows() && !steady.grows(); }
};

// What the soak's own tests plant to see it fail: a handler that throws once, or memory kept every frame.
enum class Plant { Nothing, Fault, Leak };

class Soak {
 public:
  Soak(std::string scene, int frames, std::uint64_t seed, Plant plant) : random_(seed), plant_(plant) {
    result_.scene = std::move(scene);
    total_ = frames;
  }

  Result run() {
    fs::path data = harness::makeTempFolder("playnest-soak");
    int sink = engine::addLogSink([this](std::string_view line) { record(std::string(line)); });
    {
      platform::TestServices services = platform::installTestServices(platform::testSettings(data));
      services.all.http = std::make_unique<platform::CurlHttp>(services.all.network);
      engine::RuntimeConfig config;
      config.assetFolders = cli::defaultAssetFolders();
      config.dataFolder = data;
      config.seed = random_();
      engine::Runtime rt(config);
      app::addPlaceholderScenes(rt);
      rt.addFrameHook([](engine::Runtime& r) { platform::services().poll(r.time().realTime); });
      sample_ = daily::sampleContentFolder(rt);
      warmUp(rt);
      plantInto(rt);
      if (!rt.loadSceneNow(result_.scene) || rt.activeSceneName() != result_.scene) {
        result_.opened = false;
      } else {
        play(rt, services);
        steady(rt, services);
      }
      server_.reset();
    }
    platform::installTestServices(platform::testSettings(data));
    engine::removeLogSink(sink);
    std::error_code ec;
    fs::remove_all(data, ec);
    return result_;
  }

 private:
  void record(const std::string& line) {
    auto& into = isFaultLine(line) ? result_.faults : result_.lines;
    // Distinct texts are kept up to a bound, so a chatty run cannot grow the soak itself.
    if (into.size() < 200 || into.count(line)) ++into[line];
  }

  // Pictures and sounds stay loaded once a scene used them, so every scene a
  // tap could lead to is opened once before the first sample: growth after
  // that is the program's, not its caches filling.
  void warmUp(engine::Runtime& rt) {
    for (const std::string& name : rt.scenes().names()) {
      rt.loadSceneNow(name);
      rt.frame(kFrame, kFrame);
    }
  }

  void plantInto(engine::Runtime& rt) {
    if (plant_ == Plant::Fault)
      rt.addFrameHook([this](engine::Runtime&) {
        if (!std::exchange(planted_, true)) throw std::runtime_error("planted fault");
      });
    if (plant_ == Plant::Leak) rt.addFrameHook([this](engine::Runtime&) { kept_.emplace_back(1024, 'x'); });
  }

  int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  engine::Vec2 anywhere(engine::Runtime& rt) {
    return {float(between(0, rt.config().screenWidth - 1)), float(between(0, rt.config().screenHeight - 1))};
  }

  void play(engine::Runtime& rt, platform::TestServices& services) {
    engine::PointerDriver finger(rt, [&] { frame(rt, services); });
    // A sample per simulated minute, or four over a shorter run.
    interval_ = std::min(60 * kFps, std::max(1, total_ / 4));
    while (result_.counts.frames < total_) {
      int pick = between(0, 99);
      if (pick < 50) {
        finger.tap(anywhere(rt));
        ++result_.counts.taps;
      } else if (pick < 75) {
        finger.drag(anywhere(rt), anywhere(rt), between(2, 40));
        ++result_.counts.drags;
      } else if (pick < 88) {
        idle(rt, services, between(kFps / 4, 5 * kFps));
        ++result_.counts.idles;
      } else if (pick < 93) {
        rt.setPaused(true);
        idle(rt, services, between(kFps, 10 * kFps));
        rt.setPaused(false);
        ++result_.counts.backgrounds;
      } else {
        changeNetwork(services);
      }
    }
  }

  // The scene opened afresh and left alone.
  void steady(engine::Runtime& rt, platform::TestServices& services) {
    rt.setPaused(false);
    if (!rt.loadSceneNow(result_.scene)) return;
    for (int i = 0; i < kSteadyWarmFrames; ++i) rt.frame(kFrame, kFrame);
    for (std::size_t n = 0; n < kSteadySamples; ++n) {
      for (int i = 0; i < kSteadyInterval; ++i) rt.frame(kFrame, kFrame);
      sample(rt, services, result_.steady);
    }
  }

  void sample(engine::Runtime& rt, platform::TestServices& services, Samples& into) {
    // The recordings of the headless services are the soak's, not the program's.
    rt.audio().clearPlays();
    services.analytics.clear();
    into.samples.push_back(liveBytes());
  }

  void idle(engine::Runtime& rt, platform::TestServices& services, int frames) {
    for (int i = 0; i < frames && result_.counts.frames < total_; ++i) frame(rt, services);
  }

  void frame(engine::Runtime& rt, platform::TestServices& services) {
    rt.frame(kFrame, kFrame);
    ++result_.counts.frames;
    if (rt.activeSceneName() != result_.scene) {
      if (away_++ == 0) ++result_.counts.visitsAway;
      if (away_ >= kAwayFrames) rt.loadScene(result_.scene);
    } else {
      away_ = 0;
    }
    if (result_.counts.frames % interval_ == 0) sample(rt, services, result_.play);
  }

  // One of: the content host on 127.0.0.1, a host that refuses, the network
  // off, carrier data, the sample folder instead of a host.
  void changeNetwork(platform::TestServices& services) {
    ++result_.counts.networkChanges;
    platform::Services& s = services.all;
    server_.reset();
    s.network.setReachability(platform::Reachability::ViaLocalAreaNetwork);
    switch (between(0, 4)) {
      case 0:
        server_ = contentServer(sample_);
        s.settings.contentServerHost = "http://127.0.0.1:" + std::to_string(server_->port());
        break;
      case 1: s.settings.contentServerHost = "http://127.0.0.1:1"; break;
      case 2: s.network.setReachability(platform::Reachability::NotReachable); break;
      case 3: s.network.setReachability(platform::Reachability::ViaCarrierData); break;
      default: s.settings.contentServerHost.clear(); break;
    }
  }

  std::mt19937_64 random_;
  Result result_;
  int total_ = 0;
  int interval_ = 1;
  int away_ = 0;
  fs::path sample_;
  std::unique_ptr<platform::test::TestHttpServer> server_;
  Plant plant_;
  bool planted_ = false;
  std::vector<std::string> kept_;
};

std::vector<std::string> shippedScenes() {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(cli::defaultAssetFolders().front() / "scenes"))
    if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

void printMemory(const std::string& scene, const char* what, const Samples& s) {
  if (s.samples.size() < 2) return;
  std::printf("soak: %-16s %s: at most %.2f MB in the first third, at least %.2f MB in the last (%+.3f MB, "
              "tolerance %.3f MB)%s\n",
              scene.c_str(), what, megabytes(double(s.firstThird())), megabytes(double(s.lastThird())),
              megabytes(s.growth()), megabytes(s.tolerance),
              s.grows() ? ": GROWS" : s.judged() ? "" : "; too short a run to judge");
  if (std::getenv("PLAYNEST_SOAK_VERBOSE")) {
    std::printf("soak: %s: %s samples (MB):", scene.c_str(), what);
    for (std::size_t b : s.samples) std::printf(" %.3f", megabytes(double(b)));
    std::printf("\n");
  }
}

void print(const Result& r, double minutes) {
  const Counts& c = r.counts;
  std::printf("soak: %-16s %6.2f simulated minutes, %d frames: %d taps, %d drags, %d idle pauses, %d times in the "
              "background, %d network changes, %d visits away\n",
              r.scene.c_str(), minutes, c.frames, c.taps, c.drags, c.idles, c.backgrounds, c.networkChanges,
              c.visitsAway);
  if (!r.opened) std::printf("soak: %s: the scene did not open\n", r.scene.c_str());
  printMemory(r.scene, "live memory", r.play);
  printMemory(r.scene, "steady frames", r.steady);
  for (auto& [line, n] : r.faults) std::printf("soak: %s: fault x%d: %s\n", r.scene.c_str(), n, line.c_str());
  if (std::getenv("PLAYNEST_SOAK_VERBOSE"))
    for (auto& [line, n] : r.lines) std::printf("soak: %s: log x%d: %s\n", r.scene.c_str(), n, line.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 60;
  std::uint64_t seed = 1;
  std::string only;
  Plant plant = Plant::Nothing;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    bool value = i + 1 < argc;
    if (a == "--minutes" && value) seconds = 60 * std::atof(argv[++i]);
    else if (a == "--seconds" && value) seconds = std::atof(argv[++i]);
    else if (a == "--scene" && value) only = argv[++i];
    else if (a == "--seed" && value) seed = std::strtoull(argv[++i], nullptr, 10);
    else if (a == "--plant-fault") plant = Plant::Fault;
    else if (a == "--plant-leak") plant = Plant::Leak;
    else {
      std::fprintf(stderr, "usage: playnest_soak [--minutes M | --seconds S] [--scene NAME] [--seed N] "
                           "[--plant-fault | --plant-leak]\n");
      return 2;
    }
  }
  if (!(seconds > 0) || seconds > 24 * 3600) {
    std::fprintf(stderr, "playnest_soak: the run is from a fraction of a second to a day per scene\n");
    return 2;
  }
  cli::registerAllComponents();
  int frames = static_cast<int>(seconds * kFps);
  bool clean = true;
  int run = 0;
  for (const std::string& scene : shippedScenes()) {
    if (!only.empty() && scene != only) continue;
    Result r = Soak(scene, frames, seed + static_cast<std::uint64_t>(run++), plant).run();
    print(r, seconds / 60);
    std::fflush(stdout);
    clean = clean && r.clean();
  }
  if (run == 0) {
    std::fprintf(stderr, "playnest_soak: no scene named '%s'\n", only.c_str());
    return 2;
  }
  std::printf("soak: %d scenes, %s\n", run, clean ? "clean" : "FAILED");
  return clean ? 0 : 1;
}
