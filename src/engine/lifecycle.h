#pragma once
// The lifecycle of components: awake once when their object is first active,
// on enable / on disable as their enabled flag or their object's activation
// changes, on start before their first update, and on disable then on destroy
// when they go. Each step is one helper here; every hook runs inside the
// fault boundary and its fault line names the component.
#include <unordered_set>
#include <vector>

namespace engine {

class Component;
class FaultBoundary;
class SceneObject;

class Lifecycle {
 public:
  explicit Lifecycle(FaultBoundary& faults) : faults_(faults) {}

  // A component joined an object: awake and enable now, unless a batch is
  // open or its object is inactive (then it waits for activation).
  void attached(Component& c);
  // `root`'s activation in the hierarchy changed: every component under it
  // follows (awake on first activation, then enable or disable).
  void activationChanged(SceneObject& root);
  // A component's enabled flag changed: it follows as above.
  void enabledChanged(Component& c);

  // Awake for each not yet awoken component of the active objects, then
  // enable for each that is active and enabled; objects in the given order.
  void wakeAndEnable(const std::vector<SceneObject*>& objects);
  // Frame step 3: on start for every component enabled since the last frame
  // (those inactive again wait).
  void runStarts();
  // On disable (when enabled) then on destroy (when awoken).
  void tearDown(Component& c);
  // Components removed from the store leave the start queue.
  void forget(const std::unordered_set<const Component*>& gone);

  // While a batch is open, new components wait for its end to awake and
  // enable, so a scene or a copy is wired before any of it runs.
  void beginBatch() { ++batchDepth_; }
  // Closes one batch; closing the outermost wakes and enables `created`.
  void endBatch(const std::vector<SceneObject*>& created);
  // Closes every open batch without waking anything (a failed scene load).
  void closeAllBatches() { batchDepth_ = 0; }
  bool inBatch() const { return batchDepth_ > 0; }

 private:
  void awakeOnce(Component& c);
  void enable(Component& c);
  void disable(Component& c);
  // Awake if needed, then enable or disable to match isActiveAndEnabled.
  void follow(Component& c);

  FaultBoundary& faults_;
  std::vector<Component*> toStart_;
  std::vector<Component*> starting_;  // this frame's queue, kept for its storage
  int batchDepth_ = 0;
};

// An open batch for the length of a scope: what is created inside wakes and
// enables when the scope ends, in the order given to created().
class BatchScope {
 public:
  explicit BatchScope(Lifecycle& lifecycle) : lifecycle_(lifecycle) { lifecycle_.beginBatch(); }
  ~BatchScope() { lifecycle_.endBatch(created_); }
  BatchScope(const BatchScope&) = delete;
  BatchScope& operator=(const BatchScope&) = delete;

  // The objects to wake at the end (nothing, when never set: a refused build).
  void created(std::vector<SceneObject*> objects) { created_ = std::move(objects); }

 private:
  Lifecycle& lifecycle_;
  std::vector<SceneObject*> created_;
};

}  // namespace engine
