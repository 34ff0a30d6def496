#pragma once
// Owns every running timed sequence. Each belongs to a component and ends
// with it; resumption happens at frame step 7, after the delayed calls.
// Sequences waiting for a time sleep in queues ordered by wake time, so a
// frame visits only those awake and those due; the order of resumption is
// the order the sequences started in.
#include <cstdint>
#include <vector>

#include "engine/core/ref.h"
#include "engine/time/routine.h"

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
  void ownersChanged() {
    markDirty();
    ownersMayHaveGone();
  }
  void clear();

  double gameTime() const;
  double realTime() const;
  std::uint64_t frame() const;

 private:
  using Handle = Routine::Handle;
  // Something may have ended: the next sweep looks. Counted, so a start
  // can tell whether its own sequence's end was the only such news.
  void markDirty() {
    dirty_ = true;
    ++dirtyMarks_;
  }
  void ownersMayHaveGone() {
    checkOwners_ = true;
    plainLimit_ = 0;  // the rest of a pass in progress looks at owners
  }
  struct Timer {
    double deadline;
    Handle handle;
    bool operator>(const Timer& o) const { return deadline > o.deadline; }
  };
  // The clocks as the pass began, read once.
  struct Now {
    double game;
    double real;
    std::uint64_t frame;
  };
  Now now() const;
  bool due(Routine::promise_type& p, std::uint64_t frame) const;
  bool holds(Routine::promise_type& p) const;
  bool visit(Handle h, bool checkOwner, std::uint64_t frame);
  bool resume(Handle h, std::uint64_t frame) noexcept;
  void fail(Routine::promise_type& p);
  void sleep(Handle h);
  void wakeDue(const Now& now);
  void walkAwake(bool checkListed, std::uint64_t frame);
  void walkMerged(bool checkListed, std::uint64_t frame);
  const Handle* find(std::uint64_t id) const;

  FrameContext& frame_;
  // Every sequence not yet destroyed, in start order (so by id). The state of
  // each is in its frame (Routine::promise_type).
  std::vector<Handle> entries_;
  std::vector<Handle> awake_;  // start order; may hold some since asleep or stopped
  std::vector<Handle> next_;   // the awake list a pass builds
  std::vector<Timer> gameTimers_;  // min-heaps by deadline
  std::vector<Timer> realTimers_;
  std::vector<Handle> woken_;  // those a pass wakes, by start order; kept for its storage
  bool dirty_ = false;         // something may need sweeping
  // An owner of a listed sequence may have gone since the last pass (one
  // was destroyed, or a sweep let the store free some): the pass looks at
  // every owner. Otherwise every listed sequence not stopped has a live
  // owner, since the last sweep stopped those without.
  bool checkOwners_ = false;
  // A pass resumes at once those whose plainFrom is at most this: the frame,
  // or 0 while owners are looked at.
  std::uint64_t plainLimit_ = 0;
  bool passing_ = false;       // inside update's walk
  std::uint64_t dirtyMarks_ = 0;
  bool holes_ = false;         // a sweep inside the walk left holes in awake_
  std::uint64_t nextId_ = 1;
};

}  // namespace engine
