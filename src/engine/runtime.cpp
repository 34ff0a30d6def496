/*
 * Drives the game frame and owns the scene objects, their components' lifecycle and scene loading.
 * frame() runs its steps in a fixed order and passes most callbacks through guard(). Destroying
 * something only marks it; removeDestroyed() later runs the final callbacks, drops the raw
 * pointers and frees the memory. Flags on each component record which callbacks it has had, so the
 * paths that create, activate, enable or remove it can meet without repeating one. Batches hold
 * back awake and enable until a cloned or loaded tree is complete.
 */
#include "engine/runtime.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <unordered_set>

#include "engine/audio_system.h"
#include "engine/camera.h"
#include "engine/delayed_calls.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/preferences.h"
#include "engine/random.h"
#include "engine/reflect.h"
#include "engine/routine_scheduler.h"
#include "engine/scene_catalogue.h"
#include "engine/scene_loader.h"
#include "engine/tweens.h"
#include "engine/ui_events.h"

namespace engine {

namespace {
// One per thread, so runtimes on different threads don't replace each other.
thread_local Runtime* currentRuntime = nullptr;

// The process id separates processes and the counter separates runtimes within one, so no two
// running at once share a default folder.
std::filesystem::path defaultDataFolder() {
  static std::atomic<int> counter{0};
  return std::filesystem::temp_directory_path() /
         ("playnest-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
}
}  // namespace

// The assets read config_, not the parameter, which has been moved from by then; config_ must
// therefore stay declared before assets_.
Runtime::Runtime(RuntimeConfig config) : config_(std::move(config)), assets_(config_.assetFolders) {
  // Has to be settled before the preferences are created, since their path is built from it.
  if (config_.dataFolder.empty()) config_.dataFolder = defaultDataFolder();
  previousCurrent_ = currentRuntime;
  currentRuntime = this;
  scenes_ = std::make_unique<SceneCatalogue>(config_.assetFolders);
  physics_ = std::make_unique<Physics>(*this);
  tweens_ = std::make_unique<Tweens>(*this);
  routines_ = std::make_unique<RoutineScheduler>(*this);
  delayed_ = std::make_unique<DelayedCalls>(*this);
  audio_ = std::make_unique<AudioSystem>(*this);
  prefs_ = std::make_unique<Preferences>(config_.dataFolder / "preferences.json");
  random_ = std::make_unique<Random>(config_.seed);
  ui_ = std::make_unique<UiEvents>(*this);
}

// The scene goes first, while the subsystems still exist, because on-disable and on-destroy
// callbacks may use them.
Runtime::~Runtime() {
  clearScene(false);
  tweens_->clear();
  routines_->clear();
  // Runtimes can nest on a thread: the inner one hands back to the one it replaced, unless another
  // has become current meanwhile.
  if (currentRuntime == this) currentRuntime = previousCurrent_;
}

Runtime* Runtime::current() { return currentRuntime; }

// Building the message or logging it may throw; since this is noexcept, letting that escape would
// end the program.
void Runtime::reportFault(const std::string& where, const std::string& what) noexcept {
  try {
    log(where + ": " + what);
  } catch (...) {
  }
}

// ---- the frame ----

void Runtime::frame(float dt, float realDt) {
  // Set again each frame, so several runtimes can be stepped in turn on one thread.
  currentRuntime = this;
  // Written as a negation so that NaN becomes 0 as well as negative values.
  if (!(dt >= 0)) dt = 0;
  dt = std::min(dt, Time::maxDeltaTime);
  time_.frameCount++;
  time_.unscaledDeltaTime = dt;
  // Real time takes the uncapped realDt, so a long stall counts in full here while game time is
  // capped. A negative or NaN realDt falls back to dt.
  time_.realTime += realDt >= 0 ? realDt : dt;

  // 1. Platform events.
  applyPause();
  // Follows applyPause(), so a pause stops game time in the same frame. At a time scale of 0.5, a
  // dt of 0.02 gives 0.01. Updates still run while paused, with a delta of 0.
  time_.deltaTime = paused_ ? 0.f : dt * time_.timeScale;
  time_.time += time_.deltaTime;
  input_.beginFrame();
  // Runs over a copy, so a hook may add or remove hooks; the change shows from the next frame.
  for (auto& [id, hook] : std::vector(frameHooks_)) guard("frame hook", [&] { hook(*this); });

  // 2. Scene load.
  applyPendingLoad();
  // 3. Starts.
  runStarts();
  // 4. Fixed steps and physics.
  runFixedSteps();
  // 5. Pointer on colliders, then UI.
  guard("pointer", [&] { physics_->dispatchPointer(); });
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
  // 9. Removal.
  removeDestroyed();
}

// Only records the request, so the state can't change in the middle of a frame; of several calls,
// the last one counts.
void Runtime::setPaused(bool paused) {
  hasPendingPause_ = true;
  pendingPause_ = paused;
}

void Runtime::applyPause() {
  if (!hasPendingPause_) return;
  hasPendingPause_ = false;
  paused_ = pendingPause_;
  bool p = paused_;
  // Held pointers are released before the components hear of the pause.
  if (p) guard("pointer", [&] { physics_->releaseHeld(); });
  eachLiveComponent([&](Component& c) {
    if (c.isActiveAndEnabled()) guard("on application pause", [&] { c.onApplicationPause(p); });
  });
}

template <class F>
void Runtime::eachLiveComponent(F&& f) {
  // Components added by a callback join from the next pass on.
  std::size_t n = components_.size();
  // Goes by index because a callback may add components and move the vector's storage. The second
  // bound covers a list that got shorter, as loadSceneNow() can make it.
  for (std::size_t i = 0; i < n && i < components_.size(); ++i) {
    Component* c = components_[i];
    if (c->alive()) f(*c);
  }
}

void Runtime::runStarts() {
  std::vector<Component*> pending;
  // Swapping leaves toStart_ empty, so components enabled by a start() in this loop wait for the
  // next frame.
  pending.swap(toStart_);
  for (Component* c : pending) {
    // A component enabled, disabled and enabled again before its start is listed twice; the
    // started flag drops the second entry.
    if (!c->alive() || c->state().started) continue;
    if (!c->isActiveAndEnabled()) {
      toStart_.push_back(c);
      continue;
    }
    // Set before the call, so a start() that throws is not tried again.
    c->state().started = true;
    guard("on start", [&] { c->start(); });
  }
}

// Spends the frame's time in whole steps and carries the rest over: with a step of 0.02, a delta
// of 0.05 runs two steps and leaves 0.01. The small slack lets a sum that rounding left just short
// of a step still count.
void Runtime::runFixedSteps() {
  if (paused_) return;
  fixedAccumulator_ += time_.deltaTime;
  const float step = time_.fixedDeltaTime;
  float frameDelta = time_.deltaTime;
  while (fixedAccumulator_ + 1e-7 >= step) {
    fixedAccumulator_ -= step;
    time_.fixedTime += step;
    time_.inFixedStep = true;
    // Code that reads deltaTime inside a fixed step gets the step length; the frame's own value is
    // put back after each step.
    time_.deltaTime = step;
    eachLiveComponent([&](Component& c) {
      if (c.state().started && c.isActiveAndEnabled()) guard("every fixed step", [&] { c.fixedUpdate(); });
    });
    guard("physics step", [&] { physics_->step(step); });
    time_.inFixedStep = false;
    time_.deltaTime = frameDelta;
  }
}

void Runtime::runUpdates() {
  eachLiveComponent([&](Component& c) {
    if (c.state().started && c.isActiveAndEnabled()) guard("every frame", [&] { c.update(); });
  });
}

// ---- lifecycle ----

void Runtime::componentAttached(Component& c) {
  c.state().serial = nextSerial();
  components_.push_back(&c);
  // Inside a batch the component's fields and parent may not be set yet, so awake waits until the
  // batch ends.
  if (batchDepth_ > 0) return;
  // On an inactive object, awake waits until activationChanged() finds the object active.
  if (!c.object().activeInHierarchy()) return;
  c.state().awoken = true;
  guard("on creation", [&] { c.awake(); });
  // Asked again because awake() may have destroyed or disabled the component.
  if (c.alive() && c.isActiveAndEnabled()) callEnable(c);
}

// Only the call that brings the depth back to zero wakes the objects in its list.
void Runtime::endBatch(const std::vector<SceneObject*>& created) {
  if (--batchDepth_ > 0) return;
  wakeAndEnable(created);
}

// Runs in two passes, so the first on-enable call comes after the awakes of the whole list and may
// rely on them.
void Runtime::wakeAndEnable(const std::vector<SceneObject*>& objects) {
  for (SceneObject* o : objects) {
    if (!o->alive() || !o->activeInHierarchy()) continue;
    for (auto* c : o->getComponents<Component>()) {
      if (c->state().awoken) continue;
      c->state().awoken = true;
      guard("on creation", [&] { c->awake(); });
    }
  }
  for (SceneObject* o : objects) {
    if (!o->alive()) continue;
    for (auto* c : o->getComponents<Component>())
      if (c->isActiveAndEnabled() && !c->state().enabledCalled) callEnable(*c);
  }
}

// The flag is set before the callback, so a nested change sees the new state, and each on-disable
// answers one on-enable. A component that has started is not queued again, so start() runs once in
// its life.
void Runtime::callEnable(Component& c) {
  c.state().enabledCalled = true;
  if (!c.state().started) toStart_.push_back(&c);
  guard("on enable", [&] { c.onEnable(); });
}

void Runtime::callDisable(Component& c) {
  c.state().enabledCalled = false;
  guard("on disable", [&] { c.onDisable(); });
}

// Lists the subtree before calling anything, because the callbacks may rearrange it. Parents come
// before children, and children are pushed in reverse so the first is popped first: with children
// A and B, A's whole subtree comes before B.
void Runtime::activationChanged(SceneObject& root) {
  if (batchDepth_ > 0) return;
  std::vector<SceneObject*> order;
  std::vector<SceneObject*> stack{&root};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    order.push_back(o);
    auto ch = o->children();
    for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(*it);
  }
  for (SceneObject* o : order) {
    for (auto* c : o->getComponents<Component>()) {
      bool on = c->isActiveAndEnabled();
      if (on && !c->state().awoken) {
        c->state().awoken = true;
        guard("on creation", [&] { c->awake(); });
        // awake() may have switched the component off, in which case on-enable must not follow.
        on = c->isActiveAndEnabled();
      }
      if (on && !c->state().enabledCalled) callEnable(*c);
      else if (!on && c->state().enabledCalled) callDisable(*c);
    }
  }
}

void Runtime::componentEnabledChanged(Component& c) {
  if (batchDepth_ > 0 || !c.alive()) return;
  bool on = c.isActiveAndEnabled();
  if (on && !c.state().awoken) {
    c.state().awoken = true;
    guard("on creation", [&] { c.awake(); });
  }
  if (on && !c.state().enabledCalled) callEnable(c);
  else if (!on && c.state().enabledCalled) callDisable(c);
}

// ---- objects ----

SceneObject& Runtime::createObject(const std::string& name, SceneObject* parent) {
  // Objects are allocated singly, so references to them survive the growth of the list.
  objects_.push_back(std::make_unique<SceneObject>(*this, name));
  SceneObject& o = *objects_.back();
  if (parent) o.transform().setParent(&parent->transform(), false);
  return o;
}

// Copies the tree without the components' fields, recording which copy stands for which original.
// The fields have to wait until the map is complete.
void Runtime::cloneInto(const SceneObject& src, SceneObject& dst, CloneMap& map, std::vector<SceneObject*>& created,
                        std::vector<std::pair<const Component*, Component*>>& comps) {
  map.map[&src] = &dst;
  created.push_back(&dst);
  dst.setTag(src.tag());
  dst.setLayer(src.layer());
  // Written directly rather than through a setter, so no activation callbacks run on a half-built
  // copy.
  dst.activeSelf_ = src.activeSelf();
  dst.transform().setLocalPosition(src.transform().localPosition());
  dst.transform().setLocalEulerAngles(src.transform().localEulerAngles());
  dst.transform().setLocalScale(src.transform().localScale());
  for (auto& c : src.components()) {
    if (!c->alive()) continue;
    const ClassInfo* info = c->classInfo();
    if (!info) {
      log("Copy of '" + src.path() + "': a component of an unregistered class is left out");
      continue;
    }
    Component& copy = dst.addComponent(info->create(), info);
    copy.enabled_ = c->enabled();
    map.map[c.get()] = &copy;
    comps.emplace_back(c.get(), &copy);
  }
  for (SceneObject* child : src.children()) {
    SceneObject& cc = createObject(child->name(), &dst);
    cloneInto(*child, cc, map, created, comps);
  }
}

SceneObject& Runtime::instantiate(const SceneObject& original, Vec3 position, SceneObject* parent, bool keepWorld) {
  beginBatch();
  CloneMap map;
  std::vector<SceneObject*> created;
  std::vector<std::pair<const Component*, Component*>> comps;
  SceneObject& root = createObject(original.name());
  cloneInto(original, root, map, created, comps);
  // Runs once the whole tree exists, so a field that refers to an object further down can be
  // mapped to its copy.
  for (auto& [src, dst] : comps)
    for (auto& f : src->classInfo()->fields) guard("copy field", [&] { f.copy(*src, *dst, map); });
  // Set while the copy has no parent; keepWorld then decides how setParent() treats it. Of the
  // rotation only the z angle is taken over, x and y become 0.
  root.transform().setLocalPosition(position);
  root.transform().setLocalEulerAngles({0, 0, original.transform().rotationZ()});
  if (parent) root.transform().setParent(&parent->transform(), keepWorld);
  endBatch(created);
  return root;
}

SceneObject& Runtime::instantiate(const SceneObject& original) {
  SceneObject* parent = original.parentObject();
  SceneObject& copy = instantiate(original, original.transform().position(), parent, true);
  return copy;
}

// Marks the whole subtree and its components, but frees nothing, so pointers held during the
// current frame stay valid. The early return skips subtrees that are already marked.
void Runtime::markDestroyed(SceneObject& o) {
  if (o.destroyed()) return;
  o.markDestroyed();
  for (auto& c : o.components()) c->markDestroyed();
  for (Transform* t : o.children_) markDestroyed(t->object());
  anyDestroyed_ = true;
}

// A delay counts in game time, so it stands still during a pause. Zero or less marks the object at
// once.
void Runtime::destroy(SceneObject& object, double delay) {
  if (delay > 0) {
    timedDestroys_.emplace_back(&object, time_.time + delay);
    return;
  }
  markDestroyed(object);
}

void Runtime::destroy(Component& component) {
  component.markDestroyed();
  anyDestroyed_ = true;
}

void Runtime::finalizeDestroyed(SceneObject& o) {
  // Children first: on-destroy runs from the leaves, like a teardown.
  for (Transform* t : std::vector(o.children_))
    if (t->object().destroyed()) finalizeDestroyed(t->object());
  for (auto* c : componentPointers(o)) {
    // On-disable goes only to components that had on-enable, and on-destroy only to those that had
    // awake. Clearing awoken keeps on-destroy from running twice.
    if (c->state().enabledCalled) callDisable(*c);
    if (c->state().awoken) guard("on destroy", [&] { c->onDestroy(); });
    c->state().awoken = false;
  }
}

// A copy of the object's component list: callbacks may add components.
std::vector<Component*> Runtime::componentPointers(const SceneObject& o) {
  std::vector<Component*> out;
  out.reserve(o.components_.size());
  for (auto& c : o.components_) out.push_back(c.get());
  return out;
}

void Runtime::removeDestroyed() {
  // An object destroyed with a delay of 2 at time 10 goes in the first frame whose time reaches
  // 12, give or take the slack.
  for (auto& [obj, due] : timedDestroys_)
    if (obj && time_.time + 1e-6 >= due) markDestroyed(*obj.get());
  std::erase_if(timedDestroys_, [](auto& e) { return !e.first; });
  if (!anyDestroyed_) return;
  // Cleared before the callbacks, so whatever they destroy sets it again for the next pass.
  anyDestroyed_ = false;
  // What is dead now is finalized and removed now. On-disable and on-destroy
  // may create or destroy objects; what they destroy waits for the next frame.
  std::unordered_set<const SceneObject*> doomed;
  // Holds the components of dead objects as well as those destroyed singly on living ones.
  std::unordered_set<const Component*> doomedComponents;
  std::vector<SceneObject*> roots;
  for (auto& o : objects_) {
    if (o->destroyed()) {
      doomed.insert(o.get());
      // Only the topmost dead objects are kept, as finalizeDestroyed() reaches those below them.
      if (!o->parentObject() || !o->parentObject()->destroyed()) roots.push_back(o.get());
    }
    for (auto& c : o->components_)
      if (!c->alive()) doomedComponents.insert(c.get());
  }
  // The count is fixed beforehand, so objects created by the callbacks are left out. This loop
  // serves components destroyed on living objects.
  for (std::size_t i = 0, n = objects_.size(); i < n; ++i) {
    SceneObject* o = objects_[i].get();
    if (doomed.count(o)) continue;
    for (auto* c : componentPointers(*o)) {
      if (!doomedComponents.count(c)) continue;
      if (c->state().enabledCalled) callDisable(*c);
      if (c->state().awoken) guard("on destroy", [&] { c->onDestroy(); });
      c->state().awoken = false;
    }
  }
  for (SceneObject* o : roots) finalizeDestroyed(*o);
  routines_->sweep();
  // Both lists hold raw pointers, so the dead must leave them before the components are freed
  // below.
  std::erase_if(components_, [&](Component* c) { return doomedComponents.count(c) > 0; });
  std::erase_if(toStart_, [&](Component* c) { return doomedComponents.count(c) > 0; });
  for (auto& o : objects_) {
    if (!doomed.count(o.get())) {
      std::erase_if(o->components_, [&](auto& c) { return doomedComponents.count(c.get()) > 0; });
      continue;
    }
    // A surviving parent must forget the child before its transform is freed; a dead parent goes
    // along with it.
    if (auto* p = o->parent_; p && !doomed.count(&p->object())) {
      auto& ch = p->object().children_;
      ch.erase(std::remove(ch.begin(), ch.end(), &o->transform()), ch.end());
    }
    // A child added during the callbacks goes with its parent, a frame later.
    for (Transform* child : o->children_)
      if (!doomed.count(&child->object())) {
        // The child lives one frame longer than its parent, so the link is cut before it would
        // dangle.
        child->object().parent_ = nullptr;
        markDestroyed(child->object());
      }
  }
  // Memory is freed here, after the callbacks have run and the links are cut.
  std::erase_if(objects_, [&](auto& o) { return doomed.count(o.get()) > 0; });
}

// A plain name matches the first living object in list order, inactive ones included. A path
// starts at a root: "Hud/Panel/Score" looks for a root "Hud", then for "Panel/Score" below it. If
// that fails, the next root of the same name is tried.
SceneObject* Runtime::find(const std::string& nameOrPath) const {
  auto slash = nameOrPath.find('/');
  for (auto& o : objects_) {
    if (o->destroyed()) continue;
    if (slash == std::string::npos) {
      if (o->name() == nameOrPath) return o.get();
    } else if (!o->parentObject() && o->name() == nameOrPath.substr(0, slash)) {
      if (Transform* t = o->transform().find(nameOrPath.substr(slash + 1))) return &t->object();
    }
  }
  return nullptr;
}

// Unlike find(), this passes over inactive objects.
SceneObject* Runtime::findWithTag(const std::string& tag) const {
  for (auto& o : objects_)
    if (!o->destroyed() && o->tag() == tag && o->activeInHierarchy()) return o.get();
  return nullptr;
}

std::vector<SceneObject*> Runtime::findAllWithTag(const std::string& tag) const {
  std::vector<SceneObject*> out;
  for (auto& o : objects_)
    if (!o->destroyed() && o->tag() == tag && o->activeInHierarchy()) out.push_back(o.get());
  return out;
}

std::vector<SceneObject*> Runtime::rootObjects() const {
  std::vector<SceneObject*> out;
  for (auto& o : objects_)
    if (!o->destroyed() && !o->parentObject()) out.push_back(o.get());
  return out;
}

std::vector<SceneObject*> Runtime::allObjects() const {
  std::vector<SceneObject*> out;
  out.reserve(objects_.size());
  for (auto& o : objects_)
    if (!o->destroyed()) out.push_back(o.get());
  return out;
}

// ---- scenes ----

bool Runtime::loadScene(const std::string& name) {
  if (!scenes_->contains(name)) {
    log("Scene '" + name + "' is not in the scene catalogue; staying in '" + activeScene_ + "'");
    return false;
  }
  pendingScene_ = name;
  return true;
}

// The result tells whether the name was in the catalogue, not whether its file was accepted.
bool Runtime::loadSceneNow(const std::string& name) {
  if (!loadScene(name)) return false;
  applyPendingLoad();
  return true;
}

void Runtime::clearScene(bool keepSurvivors) {
  // Only roots are asked whether they survive; their children share their fate.
  for (auto& o : objects_)
    if (!o->parentObject() && !(keepSurvivors && o->survivesLoads())) markDestroyed(*o);
  // Tweens end with their targets, so those of survivors keep running.
  removeDestroyed();
  physics_->clearPointer();
}

void Runtime::applyPendingLoad() {
  if (pendingScene_.empty()) return;
  // Emptied before the load begins, so a loadScene() called by a callback or hook is kept for the
  // next time.
  std::string name = std::exchange(pendingScene_, {});
  // A scene file is read and checked before the current scene goes, so a
  // broken one is refused and the current scene stays.
  std::optional<Json> file;
  std::string label;
  // Scenes built in code have no file to check, so file stays empty and build() is used below.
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
  // Comes before the clearing, while the held objects still exist.
  guard("pointer", [&] { physics_->releaseHeld(); });
  clearScene(true);
  activeScene_ = name;
  beginBatch();
  std::vector<SceneObject*> created;
  bool ok = guard("scene load", [&] {
    created = file ? SceneLoader(*this).load(*file, label) : scenes_->build(name, *this);
  });
  // Set to zero rather than lowered by one, because an exception in a nested batch may have
  // skipped its endBatch().
  batchDepth_ = 0;
  if (!ok) {
    created.clear();
    removeDestroyed();
  }
  wakeAndEnable(created);
  // The hooks find the new objects awake and enabled, though start() has not yet run on them.
  for (auto& hook : sceneLoadedHooks_) guard("scene loaded hook", [&] { hook(name); });
}

void Runtime::setScreenSize(int w, int h) {
  // A size of 0 by 0 becomes 1 by 1, so the screen never has an empty side.
  config_.screenWidth = std::max(1, w);
  config_.screenHeight = std::max(1, h);
}

// Ids keep counting up and are not reused, so an old id can't remove a newer hook.
int Runtime::addFrameHook(std::function<void(Runtime&)> hook) {
  int id = nextHookId_++;
  frameHooks_.emplace_back(id, std::move(hook));
  return id;
}

void Runtime::removeFrameHook(int id) {
  std::erase_if(frameHooks_, [id](auto& h) { return h.first == id; });
}

int Runtime::addSceneLoadedHook(std::function<void(const std::string&)> hook) {
  sceneLoadedHooks_.push_back(std::move(hook));
  return static_cast<int>(sceneLoadedHooks_.size());
}

}  // namespace engine
