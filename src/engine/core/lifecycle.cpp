/*
 * Turns attachment, activation and enabled-flag changes into hook calls. The work goes through
 * awakeOnce, enable and disable, which record the new state before calling the hook, so a hook
 * that changes its own component meets the updated flags. enable lists a started component for
 * updates and queues one that has not started; runStarts takes the queue in key order, calls start
 * and then lists the component. The queue holds raw pointers, so forget has to run before a
 * component is freed.
 */
#include "engine/core/lifecycle.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/fault_boundary.h"
#include "engine/core/scene_object.h"

namespace engine {

namespace {
constexpr auto byKey = [](const auto& a, const auto& b) { return a.key < b.key; };

template <class W>
void insertByKey(std::vector<W>& list, W w) {
  // A hole keeps its key, so it still counts for the order. An equal key goes in front of the old
  // one, so a component parked again is found before its earlier hole.
  if (list.empty() || list.back().key < w.key) list.push_back(w);
  else list.insert(std::lower_bound(list.begin(), list.end(), w, byKey), w);
}

// Empties the entry of `c` under `key`, the others keeping their places;
// the empty ones go once they are half the list, so that many leaving at
// once (a scene unloading) cost each a lookup.
template <class W>
void eraseKey(std::vector<W>& list, std::size_t& holes, std::uint64_t key, const Component* c) {
  auto it = std::lower_bound(list.begin(), list.end(), W{key, nullptr}, byKey);
  if (it == list.end() || it->key != key || it->component != c) return;
  it->component = nullptr;
  // With 40 entries, 20 holes stay and the 21st clears them, as 42 > 40.
  if (++holes > 16 && holes * 2 > list.size()) {
    std::erase_if(list, [](const W& w) { return !w.component; });
    holes = 0;
  }
}
}  // namespace

Lifecycle::Lifecycle(FaultBoundary& faults)
    : faults_(faults), updaters_(Component::HasUpdate), fixedUpdaters_(Component::HasFixedUpdate) {}

void Lifecycle::list(Component& c) {
  if (c.state().callbacks & Component::HasUpdate) updaters_.add(c);
  if (c.state().callbacks & Component::HasFixedUpdate) fixedUpdaters_.add(c);
}

void Lifecycle::unlist(Component& c) {
  updaters_.remove(c);
  fixedUpdaters_.remove(c);
}

void Lifecycle::awakeOnce(Component& c) {
  if (c.state().awoken) return;
  // Set first: an awake that leads back here does not run twice, and one that throws is still
  // paired with an on destroy.
  c.state().awoken = true;
  faults_.guard(&c, "on creation", [&] { c.awake(); });
}

void Lifecycle::enable(Component& c) {
  c.state().enabledCalled = true;
  if (c.state().started) list(c);
  else queueStart(c);
  faults_.guard(&c, "on enable", [&] { c.onEnable(); });
}

void Lifecycle::disable(Component& c) {
  c.state().enabledCalled = false;
  // The start queue keeps its entry; runStarts parks it if it is still off by then, so its place
  // in line holds.
  unlist(c);
  faults_.guard(&c, "on disable", [&] { c.onDisable(); });
}

void Lifecycle::follow(Component& c) {
  bool on = c.isActiveAndEnabled();
  if (on && !c.state().awoken) {
    awakeOnce(c);
    // Awake may have switched the component or its object off.
    on = c.isActiveAndEnabled();
  }
  if (on && !c.state().enabledCalled) enable(c);
  else if (!on && c.state().enabledCalled) disable(c);
}

void Lifecycle::tearDown(Component& c) {
  if (c.state().enabledCalled) disable(c);
  if (c.state().awoken) faults_.guard(&c, "on destroy", [&] { c.onDestroy(); });
  c.state().awoken = false;
}

// A disabled component on an active object is awoken here too; only enable asks for
// isActiveAndEnabled, and only after awake, which may have destroyed the component.
void Lifecycle::attached(Component& c) {
  if (inBatch() || !c.object().activeInHierarchy()) return;
  awakeOnce(c);
  if (c.alive() && c.isActiveAndEnabled()) enable(c);
}

void Lifecycle::endBatch(const std::vector<SceneObject*>& created) {
  if (--batchDepth_ > 0) return;
  // After closeAllBatches, a scope still open brings the depth to -1 here; back at 0, the next
  // beginBatch counts right.
  batchDepth_ = 0;
  wakeAndEnable(created);
}

void Lifecycle::wakeAndEnable(const std::vector<SceneObject*>& objects) {
  for (SceneObject* o : objects) {
    if (!o->alive() || !o->activeInHierarchy()) continue;
    for (auto* c : o->getComponents<Component>()) awakeOnce(*c);
  }
  // A second pass, so the listed active objects are all awoken before this loop enables the first
  // component.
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
    // Stacked last to first, so the first child is popped next.
    const auto& ch = o->children();
    for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(*it);
  }
  for (SceneObject* o : order)
    for (auto* c : o->getComponents<Component>()) follow(*c);
}

void Lifecycle::enabledChanged(Component& c) {
  if (inBatch() || !c.alive()) return;
  follow(c);
}

// The first two keys are 16777216 and 33554432; a component enabled while the first starts gets
// 16777217, between them. One that has a key and is not parked is already waiting and keeps its
// place.
void Lifecycle::queueStart(Component& c) {
  auto& state = c.state();
  if (state.startKey == 0) {
    // Enabled during a start: after the one starting, before the next in line.
    if (inRun_) {
      state.startKey = startingKey_ + ++pushedInVisit_;
      fresh_.push_back({state.startKey, &c});
    } else {
      state.startKey = nextKey_ += kKeyGap;
      ready_.push_back({state.startKey, &c});
    }
  } else if (state.parked) {
    state.parked = false;
    eraseKey(parked_, parkedHoles_, state.startKey, &c);
    insertByKey(ready_, Waiting{state.startKey, &c});
  }
}

void Lifecycle::runStarts() {
  if (ready_.empty()) return;
  inRun_ = true;
  // By key, looked up afresh after each start: a start may enable a parked
  // one further on, which then starts in this run.
  for (auto it = ready_.begin(); it != ready_.end();) {
    // Copied, as a start may grow or squeeze ready_.
    Waiting w = *it;
    if (!w.component) {
      ++it;
      continue;
    }
    Component* c = w.component;
    it->component = nullptr;
    ++readyHoles_;
    if (!c->alive() || c->state().started) {
      c->state().startKey = 0;
    } else if (!c->isActiveAndEnabled()) {
      c->state().parked = true;
      insertByKey(parked_, w);
    } else {
      c->state().startKey = 0;
      // Set before the hook, so that a start which switches its component off and on does not
      // queue it again.
      c->state().started = true;
      startingKey_ = w.key;
      pushedInVisit_ = 0;
      faults_.guard(c, "on start", [&] { c->start(); });
      if (c->alive() && c->state().enabledCalled) list(*c);
    }
    it = std::upper_bound(ready_.begin(), ready_.end(), w, byKey);
  }
  inRun_ = false;
  endRun();
}

void Lifecycle::endRun() {
  std::erase_if(ready_, [](const Waiting& w) { return !w.component; });
  readyHoles_ = 0;
  if (fresh_.empty()) return;
  // The loops below go through the component pointer, so holes must go first.
  std::erase_if(parked_, [](const Waiting& w) { return !w.component; });
  parkedHoles_ = 0;
  for (const Waiting& w : fresh_) ready_.push_back(w);
  fresh_.clear();
  std::sort(ready_.begin(), ready_.end(), byKey);
  // The keys given during the run sit between older ones; new keys, same
  // order, make room for the next run.
  merged_.clear();
  std::merge(ready_.begin(), ready_.end(), parked_.begin(), parked_.end(), std::back_inserter(merged_), byKey);
  nextKey_ = 0;
  // Keys 16777217 (fresh) and 33554432 (parked) become 16777216 and 33554432: numbering both lists
  // together keeps the order between them.
  for (Waiting& w : merged_) w.component->state().startKey = nextKey_ += kKeyGap;
  for (Waiting& w : ready_) w.key = w.component->state().startKey;
  for (Waiting& w : parked_) w.key = w.component->state().startKey;
}

void Lifecycle::forget(Component& c) {
  unlist(c);
  auto& state = c.state();
  if (state.startKey == 0) return;
  eraseKey(ready_, readyHoles_, state.startKey, &c);
  eraseKey(parked_, parkedHoles_, state.startKey, &c);
  std::erase_if(fresh_, [&](const Waiting& w) { return w.component == &c; });
  state.startKey = 0;
}

}  // namespace engine
