/*
 * Drives component callbacks from flags in each component's state, so that repeated or nested
 * triggers don't repeat a callback. Attaching, activation and enabled changes act at once outside
 * a batch; inside one they do nothing, and endBatch wakes and enables the created objects instead.
 * Enabling queues a component for runStarts, which calls start later.
 */
#include "engine/lifecycle.h"

#include "engine/component.h"
#include "engine/fault_boundary.h"
#include "engine/scene_object.h"

namespace engine {

void Lifecycle::awakeOnce(Component& c) {
  if (c.state().awoken) return;
  // Set before the callback, so a nested trigger from awake doesn't run it again.
  c.state().awoken = true;
  faults_.guard(&c, "on creation", [&] { c.awake(); });
}

void Lifecycle::enable(Component& c) {
  c.state().enabledCalled = true;
  // A component enabled twice before its start is queued twice; runStarts skips the second entry
  // by its started flag.
  if (!c.state().started) toStart_.push_back(&c);
  faults_.guard(&c, "on enable", [&] { c.onEnable(); });
}

void Lifecycle::disable(Component& c) {
  c.state().enabledCalled = false;
  faults_.guard(&c, "on disable", [&] { c.onDisable(); });
}

void Lifecycle::follow(Component& c) {
  bool on = c.isActiveAndEnabled();
  if (on && !c.state().awoken) {
    awakeOnce(c);
    // awake may have disabled the component or deactivated its object.
    on = c.isActiveAndEnabled();
  }
  if (on && !c.state().enabledCalled) enable(c);
  else if (!on && c.state().enabledCalled) disable(c);
}

void Lifecycle::tearDown(Component& c) {
  if (c.state().enabledCalled) disable(c);
  // onDestroy runs only for components that were awoken.
  if (c.state().awoken) faults_.guard(&c, "on destroy", [&] { c.onDestroy(); });
  c.state().awoken = false;
}

void Lifecycle::attached(Component& c) {
  if (inBatch() || !c.object().activeInHierarchy()) return;
  // Runs even for a disabled component, as long as its object is active.
  awakeOnce(c);
  if (c.alive() && c.isActiveAndEnabled()) enable(c);
}

void Lifecycle::endBatch(const std::vector<SceneObject*>& created) {
  // Only the outermost batch does the work.
  if (--batchDepth_ > 0) return;
  batchDepth_ = 0;
  wakeAndEnable(created);
}

// Two passes, so every awake here has run before the first onEnable of the second pass.
void Lifecycle::wakeAndEnable(const std::vector<SceneObject*>& objects) {
  for (SceneObject* o : objects) {
    if (!o->alive() || !o->activeInHierarchy()) continue;
    for (auto* c : o->getComponents<Component>()) awakeOnce(*c);
  }
  for (SceneObject* o : objects) {
    if (!o->alive()) continue;
    for (auto* c : o->getComponents<Component>())
      if (c->isActiveAndEnabled() && !c->state().enabledCalled) enable(*c);
  }
}

void Lifecycle::activationChanged(SceneObject& root) {
  if (inBatch()) return;
  // Parents before children, siblings in order.
  std::vector<SceneObject*> order;
  std::vector<SceneObject*> stack{&root};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    order.push_back(o);
    auto ch = o->children();
    // Pushed in reverse so the first sibling is popped first.
    for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(*it);
  }
  // The order is complete before any callback runs, so callbacks can't disturb the walk.
  for (SceneObject* o : order)
    for (auto* c : o->getComponents<Component>()) follow(*c);
}

void Lifecycle::enabledChanged(Component& c) {
  if (inBatch() || !c.alive()) return;
  follow(c);
}

void Lifecycle::runStarts() {
  if (toStart_.empty()) return;
  starting_.clear();
  // Components enabled during a start land in the emptied toStart_ and wait for the next run.
  starting_.swap(toStart_);
  for (Component* c : starting_) {
    if (!c->alive() || c->state().started) continue;
    if (!c->isActiveAndEnabled()) {
      // Stays queued until it is active and enabled.
      toStart_.push_back(c);
      continue;
    }
    c->state().started = true;
    faults_.guard(c, "on start", [&] { c->start(); });
  }
}

// Compares pointers without following them.
void Lifecycle::forget(const std::unordered_set<const Component*>& gone) {
  std::erase_if(toStart_, [&](Component* c) { return gone.count(c) > 0; });
}

}  // namespace engine
