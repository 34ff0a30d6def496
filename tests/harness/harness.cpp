#include "harness/harness.h"

#include <atomic>
#include <cmath>
#include <unistd.h>

#include "engine/camera.h"
#include "engine/engine_components.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/reflect.h"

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
  runtime_->addSceneLoadedHook([this](const std::string& name) { sceneLoads_.push_back(name); });
  runtime_->prefs().setObserver([this](const std::string& key, std::optional<std::int32_t> v) {
    prefWrites_.push_back({key, v});
  });
}

Harness::~Harness() {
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

void Harness::pressScreen(engine::Vec2 p) { runtime_->input().pointerDown(p); }
void Harness::moveScreen(engine::Vec2 p) { runtime_->input().pointerMove(p); }
void Harness::releaseScreen(engine::Vec2 p) { runtime_->input().pointerUp(p); }

void Harness::tapScreen(engine::Vec2 p) {
  pressScreen(p);
  frame();
  releaseScreen(p);
  frame();
}

void Harness::dragScreen(engine::Vec2 from, engine::Vec2 to, int steps) {
  pressScreen(from);
  frame();
  for (int i = 1; i <= steps; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(steps);
    moveScreen(from + (to - from) * t);
    frame();
  }
  releaseScreen(to);
  frame();
}

engine::Vec2 Harness::toScreen(engine::Vec3 world) const {
  engine::Camera* cam = runtime_->mainCamera();
  if (!cam) throw std::logic_error("no main camera (an enabled Camera tagged \"MainCamera\") in the scene");
  return cam->worldToScreen(world);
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
