#pragma once
// The lifecycle of components: awake once when their object is first active,
// on enable / on disable as their enabled flag or their object's activation
// changes, on start before their first update, and on disable then on destroy
// when they go. Each step is one helper here; every hook runs inside the
// fault boundary and its fault line names the component.
#include <cstdint>
#include <vector>

#include "engine/core/callback_list.h"

namespace engine {

class Component;
class FaultBoundary;
class SceneObject;

class Lifecycle {
 public:
  explicit Lifecycle(FaultBoundary& faults);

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
  // (those inactive again wait), in the order they were enabled.
  void runStarts();
  // On disable (when enabled) then on destroy (when awoken).
  void tearDown(Component& c);
  // A component removed from the store leaves the start queue and the lists.
  void forget(Component& c);

  // The components whose update (fixed update) the frame calls.
  CallbackList& updaters() { return updaters_; }
  CallbackList& fixedUpdaters() { return fixedUpdaters_; }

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
  void list(Component& c);
  void unlist(Component& c);
  void queueStart(Component& c);
  void endRun();

  // The start queue. Each waiting component holds a key that orders it as
  // a queue re-filled every frame would (the one waiting longest first, one
  // enabled during a start right after the starting one). One that was
  // visited while inactive or disabled is parked: it costs nothing until an
  // enable brings it back under the same key.
  struct Waiting {
    std::uint64_t key;
    Component* component;  // nullptr: started or gone during a run
  };
  static constexpr std::uint64_t kKeyGap = std::uint64_t{1} << 24;
  FaultBoundary& faults_;
  CallbackList updaters_;
  CallbackList fixedUpdaters_;
  std::vector<Waiting> ready_;   // by key
  std::vector<Waiting> parked_;  // by key
  std::vector<Waiting> fresh_;   // queued during a run: they wait for the next
  std::vector<Waiting> merged_;  // storage kept for the merges
  std::size_t readyHoles_ = 0, parkedHoles_ = 0;
  std::uint64_t nextKey_ = 0;
  std::uint64_t startingKey_ = 0;  // during a run: the key of the one starting
  std::uint64_t pushedInVisit_ = 0;
  bool inRun_ = false;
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
