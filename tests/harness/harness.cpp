#include "harness/harness.h"

#include <atomic>
#include <cmath>
#include <unistd.h>

#include "engine/scene/engine_components.h"
#include "engine/core/log.h"
#include "engine/storage/preferences.h"
#include "engine/scene/reflect.h"

namespace harness {

namespace fs = std::filesystem;

fs::path makeTempFolder(const std::string& prefix) {
  static std::atomic<int> counter{0};
  fs::path p = fs::temp_directory_path() /
               (prefix + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  fs::remove_all(p);
  fs::create_directories(p);
  return p;
}

Harness::Harness(HarnessConfig config) {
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
  sinkId_ = engine::addLogSink([this](std::string_view line) { logs_.emplace_back(line); });
  engine::RuntimeConfig rc;
  rc.assetFolders = config.assetFolders;
  rc.dataFolder = dataFolder_;
  rc.screenWidth = config.screenWidth;
  rc.screenHeight = config.screenHeight;
  rc.seed = config.seed;
  runtime_ = std::make_unique<engine::Runtime>(rc);
  pointer_ = std::make_unique<engine::PointerDriver>(*runtime_, [this] { frame(); });
  runtime_->addSceneLoadedHook([this](const std::string& name) { sceneLoads_.push_back(name); });
  runtime_->prefs().setObserver([this](const std::string& key, std::optional<std::int32_t> v) {
    prefWrites_.push_back({key, v});
  });
}

Harness::~Harness() {
  pointer_.reset();
  runtime_.reset();
  engine::removeLogSink(sinkId_);
  if (ownsDataFolder_) {
    std::error_code ec;
    fs::remove_all(dataFolder_, ec);
  }
}

void Harness::frame(float dt) { runtime_->frame(dt); }

void Harness::frames(int count, float dt) {
  for (int i = 0; i < count; ++i) frame(dt);
}

void Harness::step(double seconds, int fps) {
  int n = static_cast<int>(std::lround(seconds * fps));
  frames(n, 1.f / static_cast<float>(fps));
}

void Harness::pressScreen(engine::Vec2 p) { pointer_->press(p); }
void Harness::moveScreen(engine::Vec2 p) { pointer_->move(p); }
void Harness::releaseScreen(engine::Vec2 p) { pointer_->release(p); }
void Harness::tapScreen(engine::Vec2 p) { pointer_->tap(p); }
void Harness::dragScreen(engine::Vec2 from, engine::Vec2 to, int steps) { pointer_->drag(from, to, steps); }

engine::Vec2 Harness::toScreen(engine::Vec3 world) const {
  std::optional<engine::Vec2> p = pointer_->worldToScreen(world);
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
  return n;
}

void Harness::loadScene(const std::string& name) {
  if (!runtime_->loadSceneNow(name)) throw std::invalid_argument("scene '" + name + "' is not in the catalogue");
  frame();
}

}  // namespace harness
