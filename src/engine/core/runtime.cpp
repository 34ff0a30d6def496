/*
 * Runs the program frame by frame and swaps scenes between frames' work. Pauses, scene loads and
 * folder changes are only recorded when asked for; frame() or loadSceneNow() applies them at a
 * point where no component is halfway through its update. Game code is called through guard, so
 * one failing hook or component does not stop the rest of the frame. Destroyed objects stay in the
 * store until removeDestroyed runs, at the frame's end or while a scene is cleared, which is why
 * the passes check that a component is alive before calling it.
 */
#include "engine/core/runtime.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <unistd.h>

#include "engine/audio/audio_system.h"
#include "engine/render/camera.h"
#include "engine/time/delayed_calls.h"
#include "engine/render/graphics.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/storage/preferences.h"
#include "engine/time/random.h"
#include "engine/scene/reflect.h"
#include "engine/time/routine_scheduler.h"
#include "engine/scene/scene_catalogue.h"
#include "engine/scene/scene_loader.h"
#include "engine/time/tweens.h"
#include "engine/ui/ui_events.h"

namespace engine {

namespace {
thread_local Runtime* currentRuntime = nullptr;

// The process id keeps running programs apart and the counter keeps runtimes within one process
// apart, so two runtimes without a configured folder never share preferences.
std::filesystem::path defaultDataFolder() {
  static std::atomic<int> counter{0};
  return std::filesystem::temp_directory_path() /
         ("playnest-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
}
}  // namespace

// Members are initialised in the order the class declares them, not the order written here:
// config_ must come before assets_, and random_ before frameContext_, which binds a reference to
// *random_.
Runtime::Runtime(RuntimeConfig config)
    : config_(std::move(config)),
      assets_(config_.assetFolders),
      random_(std::make_unique<Random>(config_.seed)),
      frameContext_{time_, faults_, *random_, paused_} {
  // The folder must be settled before Preferences is built from it below.
  if (config_.dataFolder.empty()) config_.dataFolder = defaultDataFolder();
  // Remembered so that a runtime made while another is current hands the place back when it ends.
  previousCurrent_ = currentRuntime;
  currentRuntime = this;
  scenes_ = std::make_unique<SceneCatalogue>(config_.assetFolders);
  physics_ = std::make_unique<Physics>(frameContext_);
  tweens_ = std::make_unique<Tweens>(frameContext_);
  routines_ = std::make_unique<RoutineScheduler>(frameContext_);
  delayed_ = std::make_unique<DelayedCalls>(frameContext_);
  audio_ = std::make_unique<AudioSystem>(frameContext_);
  prefs_ = std::make_unique<Preferences>(config_.dataFolder / "preferences.json");
  ui_ = std::make_unique<UiEvents>(*this);
  graphics_ = std::make_unique<Graphics>(*this);
  lifecycle_ = std::make_unique<Lifecycle>(faults_);
  store_ = std::make_unique<ObjectStore>(*this, *lifecycle_, faults_, *routines_, time_);
}

Runtime::~Runtime() {
  // Objects go while every service still exists, since clearing the scene calls into physics and
  // the store.
  clearScene(false);
  tweens_->clear();
  routines_->clear();
  // Another runtime may have become current since, by running a frame; then its place is left
  // alone.
  if (currentRuntime == this) currentRuntime = previousCurrent_;
}

Runtime* Runtime::current() { return currentRuntime; }

// ---- the frame ----

void Runtime::frame(float dt, float realDt) {
  currentRuntime = this;
  // Written as a negation so that NaN, which fails every comparison, becomes 0 along with negative
  // values.
  if (!(dt >= 0)) dt = 0;
  dt = std::min(dt, Time::maxDeltaTime);
  time_.frameCount++;
  time_.unscaledDeltaTime = dt;
  // A negative realDt, the default, stands for the clamped dt.
  time_.realTime += realDt >= 0 ? realDt : dt;

  // 1. Platform events.
  applyPause();
  // Needs applyPause first, so a pause stops game time in the very frame that delivers it. With dt
  // 0.02 and a time scale of 0.5, game time moves 0.01 while unscaledDeltaTime stays 0.02.
  time_.deltaTime = paused_ ? 0.f : dt * time_.timeScale;
  time_.time += time_.deltaTime;
  input_.beginFrame();
  // A hook may add or remove hooks: the frame runs those there were when it
  // began, from a copy whose storage is kept between frames.
  runningHooks_.assign(frameHooks_.begin(), frameHooks_.end());
  // A hook removed by an earlier one in this pass still runs once more.
  for (auto& entry : runningHooks_) guard("frame hook", [&] { entry.second(*this); });

  // 2. Scene load.
  applyPendingLoad();
  // 3. Starts.
  lifecycle_->runStarts();
  // 4. Fixed steps and physics.
  runFixedSteps();
  // 5. Pointer on colliders, then UI.
  guard("pointer", [&] { physics_->dispatchPointer(input_, [this] { return mainCamera(); }); });
  guard("ui events", [&] { ui_->dispatch(); });
  // 6. Updates.
  runUpdates();
  // 7. Delayed calls, sequences, tweens.
  delayed_->update();
  routines_->update();
  guard("tweens", [&] { tweens_->update(); });
  guard("audio", [&] { audio_->update(); });
  // 8. Rendering.
  if (renderer_) guard("render", [&] { renderer_->render(*this); });
  graphics_->endFrame();
  // 9. Removal.
  store_->removeDestroyed();
}

// Only the last request before a frame counts: a pause followed by a resume delivers just the
// resume.
void Runtime::setPaused(bool paused) {
  hasPendingPause_ = true;
  pendingPause_ = paused;
}

void Runtime::applyPause() {
  if (!hasPendingPause_) return;
  hasPendingPause_ = false;
  paused_ = pendingPause_;
  bool p = paused_;
  // Held pointers are let go before components hear of the pause; a resume has nothing to release.
  if (p) guard("pointer", [&] { physics_->releaseHeld(); });
  eachLiveComponent([&](Component& c) {
    if (c.isActiveAndEnabled()) guard(c, "on application pause", [&] { c.onApplicationPause(p); });
  });
}

template <class F>
void Runtime::eachLiveComponent(F&& f) {
  store_->eachLiveComponent(std::forward<F>(f));
}

// Spends game time in equal steps and carries the rest over: with a step of 0.02 and a frame of
// 0.05, two steps run and 0.01 waits for the next frame.
void Runtime::runFixedSteps() {
  if (paused_) return;
  fixedAccumulator_ += time_.deltaTime;
  const float step = time_.fixedDeltaTime;
  float frameDelta = time_.deltaTime;
  // The small tolerance lets a step run when rounding leaves the sum just short of it; the
  // accumulator may then dip slightly below zero.
  while (fixedAccumulator_ + 1e-7 >= step) {
    fixedAccumulator_ -= step;
    time_.fixedTime += step;
    time_.inFixedStep = true;
    // Code that reads deltaTime inside a fixed step sees the step's length; the frame's own value
    // is put back after each step.
    time_.deltaTime = step;
    // The list holds exactly the started, enabled and active ones.
    lifecycle_->fixedUpdaters().run([&](Component& c) {
      if (c.alive()) guard(c, "every fixed step", [&] { c.fixedUpdate(); });
    });
    guard("physics step", [&] { physics_->step(step); });
    time_.inFixedStep = false;
    time_.deltaTime = frameDelta;
  }
}

void Runtime::runUpdates() {
  lifecycle_->updaters().run([&](Component& c) {
    if (c.alive()) [[likely]]
      guard(c, "every frame", [&] { c.update(); });
  });
}

// ---- objects ----

SceneObject& Runtime::instantiate(const SceneObject& original) {
  return instantiate(original, original.transform().position(), original.parentObject(), true);
}

// ---- scenes ----

bool Runtime::loadScene(const std::string& name) {
  // A refused name leaves any earlier request pending.
  if (!scenes_->contains(name)) {
    log("Scene '" + name + "' is not in the scene catalogue; staying in '" + activeScene_ + "'");
    return false;
  }
  pendingScene_ = name;
  return true;
}

// True means the name was accepted; the readiness hook may still hold the load, or the file may be
// refused.
bool Runtime::loadSceneNow(const std::string& name) {
  if (!loadScene(name)) return false;
  applyPendingLoad();
  return true;
}

// Roots are marked destroyed first, physics is told the scene is ending, and only then are the
// objects removed.
void Runtime::clearScene(bool keepSurvivors) {
  store_->destroyRoots(keepSurvivors);
  physics_->sceneEnding();
  // Tweens end with their targets, so those of survivors keep running.
  store_->removeDestroyed();
  physics_->clearPointer();
}

bool Runtime::sceneReady(const std::string& name) {
  if (!sceneReady_) return true;
  // A hook that fails lets the load go ahead: a scene short of a file still
  // plays, a load held for ever would not.
  bool ready = true;
  guard("scene readiness", [&] { ready = sceneReady_(name); });
  return ready;
}

void Runtime::applyPendingLoad() {
  if (pendingScene_.empty() || !sceneReady(pendingScene_)) return;
  // Emptied before any scene code runs, so a load requested by a callback during this one is kept
  // for a later call instead of being overwritten.
  std::string name = std::exchange(pendingScene_, {});
  // A scene file is read and checked before the current scene goes, so a
  // broken one is refused and the current scene stays.
  std::optional<SceneDocument> file;
  std::string label;
  // A scene built in code, or one without a file, leaves `file` empty and is made by the catalogue
  // below.
  if (auto path = scenes_->file(name); !path.empty() && !scenes_->isBuiltInCode(name)) {
    label = path.filename().string();
    bool ok = guard("scene load", [&] {
      SceneLoader loader(*this);
      file = loader.read(path);
      loader.check(*file, label);
    });
    if (!ok) {
      log("Scene '" + name + "' was refused; staying in '" + activeScene_ + "'");
      return;
    }
  }
  guard("pointer", [&] { physics_->releaseHeld(); });
  clearScene(true);
  if (!pendingDataFolder_.empty()) {
    config_.dataFolder = std::exchange(pendingDataFolder_, {});
    // The observer is taken from the old store before the assignment destroys that store.
    Preferences::Observer watcher = prefs_->observer();
    prefs_ = std::make_unique<Preferences>(config_.dataFolder / "preferences.json");
    prefs_->setObserver(std::move(watcher));
  }
  // Set before the build, so code that runs while objects are created already sees the new scene's
  // name.
  activeScene_ = name;
  lifecycle_->beginBatch();
  std::vector<SceneObject*> created;
  bool ok = guard("scene load", [&] {
    // Checked above, so not again.
    created = file ? SceneLoader(*this).load(*file, label) : scenes_->build(name, *this);
  });
  // A refused build may leave batches open; none stays open past the load.
  lifecycle_->closeAllBatches();
  if (!ok) {
    created.clear();
    store_->removeDestroyed();
  }
  lifecycle_->wakeAndEnable(created);
  // Iterates over a copy, so a hook may add or remove hooks.
  for (auto& entry : std::vector(sceneLoadedHooks_)) guard("scene loaded hook", [&] { entry.second(name); });
}

void Runtime::setScreenSize(int w, int h) {
  config_.screenWidth = std::max(1, w);
  config_.screenHeight = std::max(1, h);
}

// Both kinds of hook draw from one counter, so an id belongs to one list only, and removing it
// from the other does nothing.
int Runtime::addFrameHook(std::function<void(Runtime&)> hook) {
  int id = nextHookId_++;
  frameHooks_.emplace_back(id, std::move(hook));
  return id;
}

void Runtime::removeFrameHook(int id) {
  std::erase_if(frameHooks_, [id](auto& h) { return h.first == id; });
}

int Runtime::addSceneLoadedHook(std::function<void(const std::string&)> hook) {
  int id = nextHookId_++;
  sceneLoadedHooks_.emplace_back(id, std::move(hook));
  return id;
}

void Runtime::removeSceneLoadedHook(int id) {
  std::erase_if(sceneLoadedHooks_, [id](auto& h) { return h.first == id; });
}

}  // namespace engine
