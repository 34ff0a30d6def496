#pragma once
// The runtime: owns the scene objects, runs the frame, and offers the
// services components use (time, input, physics, tweens, sequences, delayed
// calls, scenes, assets, audio, preferences, random numbers).
//
// One frame, in this order (Runtime::frame):
//  1. Platform events: pause / resume, this frame's pointer state, frame hooks.
//  2. A scene load requested earlier is applied: the old scene's objects
//     (except those that survive loads) are disabled and destroyed and their
//     sequences, tweens and delayed calls end; the new scene's objects are
//     created in file order, then awake, then on enable.
//  3. On start for every component enabled since the last frame.
//  4. Fixed steps while the accumulator holds one: every fixed step, then the
//     physics step and its trigger-enter callbacks.
//  5. Pointer callbacks on colliders, UI events, button clicks.
//  6. Every frame (update) for every enabled component, in creation order.
//  7. Delayed calls that are due, then timed sequences that are due, then tweens.
//  8. Rendering (before render, draw, after render) when a renderer is installed.
//  9. Objects destroyed during the frame are removed.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/component.h"
#include "engine/input.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "engine/time.h"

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
struct CloneMap;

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

  // Objects.
  SceneObject& createObject(const std::string& name, SceneObject* parent = nullptr);
  // Copies a template object with its components, children and configured
  // fields; references inside the template point into the copy.
  SceneObject& instantiate(const SceneObject& original, Vec3 position, SceneObject* parent = nullptr,
                           bool keepWorld = true);
  SceneObject& instantiate(const SceneObject& original);
  void destroy(SceneObject& object, double delay = 0);
  void destroy(Component& component);
  SceneObject* find(const std::string& nameOrPath) const;
  SceneObject* findWithTag(const std::string& tag) const;
  std::vector<SceneObject*> findAllWithTag(const std::string& tag) const;
  std::vector<SceneObject*> rootObjects() const;
  // Every live object in creation order.
  std::vector<SceneObject*> allObjects() const;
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

  // Scenes.
  SceneCatalogue& scenes() { return *scenes_; }
  // Requests a load at the start of the next frame; the latest request wins.
  // Returns false (and logs) for a name outside the catalogue.
  bool loadScene(const std::string& name);
  // Loads at once, outside a frame (tests, program start).
  bool loadSceneNow(const std::string& name);
  const std::string& activeSceneName() const { return activeScene_; }
  const std::string& pendingSceneName() const { return pendingScene_; }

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
  const RuntimeConfig& config() const { return config_; }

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

  // Runs f inside the fault boundary: an exception is logged as one line
  // ("<where>: <what>") and swallowed. Returns false when f threw.
  template <class F>
  bool guard(const char* where, F&& f) noexcept {
    try {
      f();
      return true;
    } catch (const std::exception& e) {
      reportFault(where, e.what());
    } catch (...) {
      reportFault(where, "unknown exception");
    }
    return false;
  }
  void reportFault(const std::string& where, const std::string& what) noexcept;

  // The runtime a component belongs to is reachable from the component;
  // this is for code without one (platform callbacks, statics).
  static Runtime* current();

  // Internal: component registration and lifecycle transitions.
  void componentAttached(Component& c);
  void activationChanged(SceneObject& root);
  void componentEnabledChanged(Component& c);
  std::uint64_t nextSerial() { return ++serial_; }
  // While a batch is open, new components wait for endBatch() to awake and
  // enable, so a scene or a copy is wired before any of it runs.
  void beginBatch() { ++batchDepth_; }
  void endBatch(const std::vector<SceneObject*>& created);

 private:
  void applyPendingLoad();
  void clearScene(bool keepSurvivors);
  void runStarts();
  void runFixedSteps();
  void runUpdates();
  void removeDestroyed();
  void markDestroyed(SceneObject& o);
  void finalizeDestroyed(SceneObject& o);
  static std::vector<Component*> componentPointers(const SceneObject& o);
  void applyPause();
  void cloneInto(const SceneObject& src, SceneObject& dst, CloneMap& map, std::vector<SceneObject*>& created,
                 std::vector<std::pair<const Component*, Component*>>& comps);
  void wakeAndEnable(const std::vector<SceneObject*>& objects);
  void callEnable(Component& c);
  void callDisable(Component& c);
  template <class F>
  void eachLiveComponent(F&& f);

  RuntimeConfig config_;
  Time time_;
  double fixedAccumulator_ = 0;
  bool paused_ = false;
  bool pauseChanged_ = false;
  bool hasPendingPause_ = false;
  bool pendingPause_ = false;

  std::vector<std::unique_ptr<SceneObject>> objects_;  // creation order
  std::vector<Component*> components_;                 // creation order
  std::vector<Component*> toStart_;
  std::vector<std::pair<Ref<SceneObject>, double>> timedDestroys_;
  bool anyDestroyed_ = false;
  int batchDepth_ = 0;
  std::uint64_t serial_ = 0;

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
  std::unique_ptr<UiEvents> ui_;
  Renderer* renderer_ = nullptr;
  std::string activeScene_;
  std::string pendingScene_;
  std::vector<std::pair<int, std::function<void(Runtime&)>>> frameHooks_;
  std::vector<std::function<void(const std::string&)>> sceneLoadedHooks_;
  int nextHookId_ = 1;
  Runtime* previousCurrent_ = nullptr;
};

}  // namespace engine
