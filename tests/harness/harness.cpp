/*
 * Builds a runtime for a test, drives it frame by frame and records what it logs, loads and
 * stores. Time moves only through frame(), which the stepping helpers, the scene loading and the
 * pointer driver's callback all use. The log sink also picks out fault lines by watching the
 * boundary's counter, and the destructor turns them into a test failure unless the test expected
 * them.
 */
#include "harness/harness.h"

#include <gtest/gtest.h>


#if defined(__SANITIZE_ADDRESS__)
// GCC defines a macro for the address sanitizer, while Clang answers through __has_feature. The
// check is nested because a preprocessor without __has_feature could not parse the call in the
// same condition.
#define PLAYNEST_HARNESS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PLAYNEST_HARNESS_ASAN 1
#endif
#endif
#ifdef PLAYNEST_HARNESS_ASAN
// The address sanitizer's runtime exports it; its header is not always installed.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

#include <algorithm>
#include <atomic>
#include <cmath>
#include <unistd.h>

#include "engine/scene/engine_components.h"
#include "engine/core/log.h"
#include "engine/storage/preferences.h"
#include "engine/scene/reflect.h"

namespace harness {

namespace fs = std::filesystem;

// The process id keeps parallel test programs apart, and the counter keeps calls within one
// program apart. A folder left by an earlier process with the same id is emptied first.
fs::path makeTempFolder(const std::string& prefix) {
  static std::atomic<int> counter{0};
  fs::path p = fs::temp_directory_path() /
               (prefix + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  fs::remove_all(p);
  fs::create_directories(p);
  return p;
}

Harness::Harness(HarnessConfig config) {
  // The registry is global, so the engine's classes are registered once per process, however many
  // harnesses are made.
  static bool registered = [] {
    engine::registerEngineComponents(engine::Registry::global());
    return true;
  }();
  (void)registered;
  if (config.dataFolder.empty()) {
    dataFolder_ = makeTempFolder("playnest-test");
    ownsDataFolder_ = true;
  } else {
    dataFolder_ = config.dataFolder;
  }
  if (config.assetFolders.empty()) config.assetFolders.push_back(PLAYNEST_HARNESS_TEST_ASSETS);
  // Added before the runtime exists, so lines logged while it is built are recorded too. `faults_`
  // is still null then, hence the check inside.
  sinkId_ = engine::addLogSink([this](std::string_view line) {
    logs_.emplace_back(line);
    // The boundary counts a fault before it writes its line.
    if (faults_ && faults_->reported() != faultsSeen_) {
      faultsSeen_ = faults_->reported();
      faultLines_.emplace_back(line);
    }
  });
  engine::RuntimeConfig rc;
  rc.assetFolders = config.assetFolders;
  rc.dataFolder = dataFolder_;
  rc.screenWidth = config.screenWidth;
  rc.screenHeight = config.screenHeight;
  rc.seed = config.seed;
  runtime_ = std::make_unique<engine::Runtime>(rc);
  faults_ = &runtime_->faults();
  pointer_ = std::make_unique<engine::PointerDriver>(*runtime_, [this] { frame(); });
  runtime_->addSceneLoadedHook([this](const std::string& name) { sceneLoads_.push_back(name); });
  runtime_->prefs().setObserver([this](const std::string& key, std::optional<std::int32_t> v) {
    prefWrites_.push_back({key, v});
  });
}

// The pointer driver was built on the runtime and goes first. The sink stays until the runtime is
// gone, to catch what its teardown logs, and is then removed because it captures `this`.
Harness::~Harness() {
  pointer_.reset();
  runtime_.reset();
  faults_ = nullptr;
  engine::removeLogSink(sinkId_);
  if (!faultsExpected_ && !faultLines_.empty()) {
    std::string lines;
    for (const std::string& l : faultLines_) lines += "\n  " + l;
    ADD_FAILURE() << faultLines_.size() << " line(s) of the fault boundary, a handler that threw; a test that "
                  << "provokes faults on purpose says so with expectFaults():" << lines;
  }
  if (ownsDataFolder_) {
    // The overload with an error code reports a failed removal there instead of throwing out of
    // the destructor.
    std::error_code ec;
    fs::remove_all(dataFolder_, ec);
  }
}

void Harness::frame(float dt) { runtime_->frame(dt); }

void Harness::frames(int count, float dt) {
  for (int i = 0; i < count; ++i) frame(dt);
}

void Harness::step(double seconds, int fps) {
  // Rounds to whole frames, so 1.2 s at 60 per second is 72 frames, even if the product falls just
  // below.
  int n = static_cast<int>(std::lround(seconds * fps));
  frames(n, 1.f / static_cast<float>(fps));
}

void Harness::frameUntil(double t, float dt) {
  // A frame moves game time by at most the runtime's cap; a slowed clock
  // (time scale) takes longer, a standing one forever.
  const double step = std::min<double>(dt, engine::Time::maxDeltaTime);
  const double left = t - runtime_->time().time;
  // Allows four times the frames needed at full speed, plus 8: with 1 s left and steps of 1/60 s
  // that is 248. If `dt` is zero or negative the bound is 0, and the failure comes after one
  // frame.
  const double most = left > 0 && step > 0 ? 4 * std::ceil(left / step) + 8 : 0;
  for (int frames = 0; runtime_->time().time < t; ++frames) {
    if (frames > most) {
      ADD_FAILURE() << "game time stands at " << runtime_->time().time << " s after " << frames
                    << " frames, short of " << t << " s";
      return;
    }
    frame(dt);
  }
}

void Harness::pressScreen(engine::Vec2 p) { pointer_->press(p); }
void Harness::moveScreen(engine::Vec2 p) { pointer_->move(p); }
void Harness::releaseScreen(engine::Vec2 p) { pointer_->release(p); }
void Harness::tapScreen(engine::Vec2 p) { pointer_->tap(p); }
void Harness::dragScreen(engine::Vec2 from, engine::Vec2 to, int steps) { pointer_->drag(from, to, steps); }

engine::Vec2 Harness::toScreen(engine::Vec3 world) const {
  std::optional<engine::Vec2> p = pointer_->worldToScreen(world);
  // Throws, since no screen point could stand for the answer and a press at a made-up one would
  // mislead the test.
  if (!p) throw std::logic_error("no main camera (an enabled Camera tagged \"MainCamera\") in the scene");
  return *p;
}

bool Harness::logged(const std::string& text) const { return countLogged(text) > 0; }

bool Harness::loggedContaining(const std::string& part) const {
  for (auto& l : logs_)
    if (l.find(part) != std::string::npos) return true;
  return false;
}

int Harness::countLogged(const std::string& text) const {
  int n = 0;
  for (auto& l : logs_) n += l == text;
  // Adds 1 for each line equal to the whole text; a line that merely contains it does not count.
  return n;
}

void Harness::loadScene(const std::string& name) {
  if (!runtime_->loadSceneNow(name)) throw std::invalid_argument("scene '" + name + "' is not in the catalogue");
  frame();
}

std::size_t liveHeapBytes() {
#ifdef PLAYNEST_HARNESS_ASAN
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

}  // namespace harness
