#pragma once
// The runtime: runs the frame, loads scenes, holds the hooks and the fault
// boundary, and offers the services components use (objects, time, input,
// physics, tweens, sequences, delayed calls, scenes, assets, audio,
// preferences, random numbers). The objects live in the object store
// (object_store.h); their hooks are called by the lifecycle (lifecycle.h).
//
// One frame, in this order (Runtime::frame):
//  1. Platform events: pause / resume (on application pause), this frame's
//     pointer state, frame hooks.
//  2. A scene load requested earlier is applied: the old scene's objects
//     (except those that survive loads) are disabled and destroyed and their
//     sequences, tweens and delayed calls end; the new scene's objects are
//     created in file order, then awake, then on enable; then the
//     scene-loaded hooks.
//  3. On start for every component enabled since the last frame.
//  4. Fixed steps while the accumulator holds one: every fixed step, then the
//     physics step and its trigger-enter callbacks.
//  5. Pointer callbacks on colliders, UI events, button clicks.
//  6. Every frame (update) for every enabled component, in creation order.
//  7. Delayed calls that are due, then timed sequences that are due, then
//     tweens, then the audio update (voices advance; finished ones end).
//  8. Rendering (before render, draw, after render) when a renderer is installed.
//  9. Timed destroys that are due take effect; objects and components
//     destroyed during the frame get on disable and on destroy, then are removed.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/storage/assets.h"
#include "engine/core/component.h"
#include "engine/core/fault_boundary.h"
#include "engine/core/frame_context.h"
#include "engine/input/input.h"
#include "engine/core/lifecycle.h"
#include "engine/core/math.h"
#include "engine/core/object_store.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/time/time.h"

namespace engine {

class Physics;
class Tweens;
class RoutineScheduler;
class DelayedCalls;
class AudioSystem;
class Preferences;
class Random;
class SceneCatalogue;
class UiEvents;
class Camera;
class Graphics;

struct RuntimeConfig {
  std::vector<std::filesystem::path> assetFolders;  // scenes are read from <folder>/scenes
  std::filesystem::path dataFolder;                 // preferences and save files
  int screenWidth = 1280;
  int screenHeight = 720;
  std::uint64_t seed = 1;
};

// What a renderer implements; the desktop program installs one.
class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual void render(Runtime& runtime) = 0;
};

class Runtime {
 public:
  explicit Runtime(RuntimeConfig config);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // Runs one frame of `dt` seconds (clamped to Time::maxDeltaTime). The real
  // clock advances by `realDt` (defaults to dt).
  void frame(float dt, float realDt = -1);

  const Time& time() const { return time_; }
  void setTimeScale(float s) { time_.timeScale = s; }
  void setFixedDeltaTime(float s) { time_.fixedDeltaTime = s; }
  // Application pause (background) and resume; delivered at the next frame's step 1.
  void setPaused(bool paused);
  bool paused() const { return paused_; }
  // Calm mode, a grown-up's setting: shakes keep their value where it is and
  // decorative motion rests. Off by default.
  void setCalm(bool on) { calm_ = on; }
  bool calm() const { return calm_; }

  // Objects (the object store's, see object_store.h).
  SceneObject& createObject(const std::string& name, SceneObject* parent = nullptr) {
    return store_->create(name, parent);
  }
  // Copies a template object with its components, children and configured
  // fields; references inside the template point into the copy.
  SceneObject& instantiate(const SceneObject& original, Vec3 position, SceneObject* parent = nullptr,
                           bool keepWorld = true) {
    return store_->instantiate(original, position, parent, keepWorld);
  }
  // A copy in the original's place, under the original's parent.
  SceneObject& instantiate(const SceneObject& original);
  void destroy(SceneObject& object, double delay = 0) { store_->destroy(object, delay); }
  void destroy(Component& component) { store_->destroy(component); }
  SceneObject* find(const std::string& nameOrPath) const { return store_->find(nameOrPath); }
  SceneObject* findWithTag(const std::string& tag) const { return store_->findWithTag(tag); }
  std::vector<SceneObject*> findAllWithTag(const std::string& tag) const { return store_->findAllWithTag(tag); }
  std::vector<SceneObject*> rootObjects() const { return store_->rootObjects(); }
  // Every live object in creation order.
  std::vector<SceneObject*> allObjects() const { return store_->allObjects(); }
  template <class T>
  T* findComponent() const {
    for (auto* o : allObjects())
      if (auto* c = o->getComponent<T>()) return c;
    return nullptr;
  }
  template <class T>
  std::vector<T*> findComponents() const {
    std::vector<T*> out;
    for (auto* o : allObjects())
      for (auto* c : o->getComponents<T>()) out.push_back(c);
    return out;
  }
  // Calls f on each component findComponents<T> would list, in its order,
  // without making the list (per-frame searches allocate nothing); nothing
  // may be created or destroyed meanwhile. f may return true to stop.
  template <class T, class F>
  void forEachComponent(F&& f) const {
    store_->eachLiveObject([&](SceneObject& o) {
      for (auto& c : o.components())
        if (auto* t = componentCast<T>(c.get()); t && t->alive()) {
          if constexpr (std::is_same_v<decltype(f(*t)), bool>) {
            if (f(*t)) return true;
          } else {
            f(*t);
          }
        }
      return false;
    });
  }

  // Scenes.
  SceneCatalogue& scenes() { return *scenes_; }
  // Requests a load at the start of the next frame; the latest request wins.
  // Returns false (and logs) for a name outside the catalogue.
  bool loadScene(const std::string& name);
  // Loads at once, outside a frame (tests, program start); a load the
  // readiness hook holds stays requested for the frames to come.
  bool loadSceneNow(const std::string& name);
  const std::string& activeSceneName() const { return activeScene_; }
  const std::string& pendingSceneName() const { return pendingScene_; }
  // Asked before a requested scene is loaded, at every frame until it says yes:
  // a platform whose files arrive over a network holds the load (the current
  // scene plays on) until the scene's files are in. None set: loads go ahead.
  using SceneReadiness = std::function<bool(const std::string& name)>;
  void setSceneReadiness(SceneReadiness ready) { sceneReady_ = std::move(ready); }

  // Services.
  Input& input() { return input_; }
  Physics& physics() { return *physics_; }
  Tweens& tweens() { return *tweens_; }
  RoutineScheduler& routines() { return *routines_; }
  DelayedCalls& delayedCalls() { return *delayed_; }
  AudioSystem& audio() { return *audio_; }
  Assets& assets() { return assets_; }
  Preferences& prefs() { return *prefs_; }
  Random& random() { return *random_; }
  UiEvents& ui() { return *ui_; }
  // Off-screen rendering: render targets, shader globals, the render device (graphics.h).
  Graphics& graphics() { return *graphics_; }
  const RuntimeConfig& config() const { return config_; }
  // Moves the preferences and save files to another folder (another child's).
  // It takes effect at the next scene load, after the old scene has ended and
  // before the new one begins, so every scene reads and writes one folder;
  // whoever watched the preferences goes on watching the new store.
  void changeDataFolder(std::filesystem::path folder) { pendingDataFolder_ = std::move(folder); }

  // Screen size in pixels.
  int screenWidth() const { return config_.screenWidth; }
  int screenHeight() const { return config_.screenHeight; }
  void setScreenSize(int w, int h);
  // The enabled camera tagged "MainCamera", or nullptr.
  Camera* mainCamera() const;

  void setRenderer(Renderer* r) { renderer_ = r; }
  // Called at step 1 of every frame (platform polls: downloads, ads).
  int addFrameHook(std::function<void(Runtime&)> hook);
  void removeFrameHook(int id);
  // Called after each scene load with the scene's name.
  int addSceneLoadedHook(std::function<void(const std::string&)> hook);
  void removeSceneLoadedHook(int id);

  // Runs f inside the fault boundary: an exception is logged as one line
  // ("<where>: <what>") and swallowed. Returns false when f threw.
  template <class F>
  bool guard(const char* where, F&& f) noexcept {
    return faults_.guard(where, std::forward<F>(f));
  }
  // As above for a handler of `who`: the line names its class and object.
  template <class F>
  bool guard(const Component& who, const char* where, F&& f) noexcept {
    return faults_.guard(&who, where, std::forward<F>(f));
  }
  void reportFault(const std::string& where, const std::string& what) noexcept {
    faults_.report(nullptr, where, what);
  }
  FaultBoundary& faults() { return faults_; }

  // One T for the whole life of this runtime, made on first use: state of a
  // game's that no scene load may reset (the grown-ups' gate's lock-out).
  template <class T>
  std::shared_ptr<T> runState() {
    std::shared_ptr<void>& slot = runStates_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<T>();
    return std::static_pointer_cast<T>(slot);
  }

  // The runtime a component belongs to is reachable from the component;
  // this is for code without one (platform callbacks, statics).
  static Runtime* current();

  // The parts the object tree talks to.
  ObjectStore& objects() { return *store_; }
  Lifecycle& lifecycle() { return *lifecycle_; }
  // Prefer BatchScope (lifecycle.h); these remain for callers outside the engine.
  void beginBatch() { lifecycle_->beginBatch(); }
  void endBatch(const std::vector<SceneObject*>& created) { lifecycle_->endBatch(created); }

 private:
  void applyPendingLoad();
  bool sceneReady(const std::string& name);
  void clearScene(bool keepSurvivors);
  void runFixedSteps();
  void runUpdates();
  void applyPause();
  template <class F>
  void eachLiveComponent(F&& f);

  RuntimeConfig config_;
  Time time_;
  double fixedAccumulator_ = 0;
  bool paused_ = false;
  bool calm_ = false;
  bool hasPendingPause_ = false;
  bool pendingPause_ = false;
  FaultBoundary faults_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> runStates_;

  // The destructor clears the scene first; whatever is left is freed after
  // the services, as it always was.
  std::unique_ptr<Lifecycle> lifecycle_;
  std::unique_ptr<ObjectStore> store_;

  Input input_;
  Assets assets_;
  std::unique_ptr<SceneCatalogue> scenes_;
  std::unique_ptr<Physics> physics_;
  std::unique_ptr<Tweens> tweens_;
  std::unique_ptr<RoutineScheduler> routines_;
  std::unique_ptr<DelayedCalls> delayed_;
  std::unique_ptr<AudioSystem> audio_;
  std::unique_ptr<Preferences> prefs_;
  std::unique_ptr<Random> random_;
  FrameContext frameContext_;
  std::unique_ptr<UiEvents> ui_;
  std::unique_ptr<Graphics> graphics_;
  Renderer* renderer_ = nullptr;
  std::string activeScene_;
  std::string pendingScene_;
  SceneReadiness sceneReady_;
  std::filesystem::path pendingDataFolder_;
  std::vector<std::pair<int, std::function<void(Runtime&)>>> frameHooks_;
  std::vector<std::pair<int, std::function<void(Runtime&)>>> runningHooks_;
  std::vector<std::pair<int, std::function<void(const std::string&)>>> sceneLoadedHooks_;
  int nextHookId_ = 1;
  Runtime* previousCurrent_ = nullptr;
};

}  // namespace engine
