#pragma once
// Owns every running timed sequence. Each belongs to a component and ends
// with it; resumption happens at frame step 7, after the delayed calls.
// Sequences waiting for a time sleep in queues ordered by wake time, so a
// frame visits only those awake and those due; the order of resumption is
// the order the sequences started in.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/ref.h"
#include "engine/routine.h"

namespace engine {

class Component;
struct FrameContext;

class RoutineScheduler {
 public:
  explicit RoutineScheduler(FrameContext& frame) : frame_(frame) {}
  ~RoutineScheduler();

  // Runs the first step at once; returns an id that is stale when it ends.
  RoutineId start(Component& owner, Routine routine);
  void stop(RoutineId id);
  void stopAll(const Component& owner);
  bool running(RoutineId id) const;
  std::size_t count() const;

  // Step 7: resumes every sequence whose wait has passed.
  void update();
  // Ends sequences whose owner is gone.
  void sweep();
  // Some owner may have gone (the object store says so when it destroys).
  void ownersChanged() { dirty_ = true; }
  void clear();

  double gameTime() const;
  double realTime() const;
  std::uint64_t frame() const;

 private:
  struct Entry {
    Routine::Handle handle;
    Ref<Component> owner;
    std::uint64_t id;
    bool stopped = false;
    bool running = false;
    bool asleep = false;  // in a timer queue, not in awake_
  };
  struct Timer {
    double deadline;
    Entry* entry;
    bool operator>(const Timer& o) const { return deadline > o.deadline; }
  };
  bool due(const Entry& e) const;
  void resume(Entry& e);
  void finish(Entry& e);
  void wakeDue();

  FrameContext& frame_;
  std::vector<std::unique_ptr<Entry>> entries_;  // start order
  std::vector<Entry*> awake_;                    // start order
  std::vector<Timer> gameTimers_;                // min-heaps by deadline
  std::vector<Timer> realTimers_;
  std::vector<Entry*> woken_;                    // kept for its storage
  bool dirty_ = false;                           // something may need sweeping
  std::uint64_t nextId_ = 1;
};

}  // namespace engine
