#include "engine/time/routine_scheduler.h"

#include <algorithm>
#include <functional>

#include "engine/core/component.h"
#include "engine/core/frame_context.h"
#include "engine/time/time.h"
#include "engine/core/slab_pool.h"

namespace engine {

namespace {

SlabPool& framePool() {
  static SlabPool* p = new SlabPool;  // never destroyed: a frame may outlive static destruction
  return *p;
}

bool byStart(Routine::Handle a, Routine::Handle b) { return a.promise().id < b.promise().id; }
}  // namespace

void* allocateRoutineFrame(std::size_t size) { return framePool().allocate(size); }
void freeRoutineFrame(void* block, std::size_t size) noexcept { framePool().release(block, size); }

RoutineScheduler::~RoutineScheduler() { clear(); }

double RoutineScheduler::gameTime() const { return frame_.time.time; }
double RoutineScheduler::realTime() const { return frame_.time.realTime; }
std::uint64_t RoutineScheduler::frame() const { return frame_.time.frameCount; }
RoutineScheduler::Now RoutineScheduler::now() const { return {gameTime(), realTime(), frame()}; }

RoutineId RoutineScheduler::start(Component& owner, Routine routine) {
  Handle h = routine.release();
  if (!h) return {};
  auto& p = h.promise();
  p.owner = &owner;
  p.ownerLife = owner.lifeToken();
  const std::uint64_t id = p.id = nextId_++;
  entries_.push_back(h);
  // Listed before its first step, so one it starts in turn comes after it.
  p.listed = true;
  awake_.push_back(h);
  // A component going (on disable, on destroy) may start one.
  if (!owner.alive()) ownersMayHaveGone();
  const bool wasDirty = dirty_;
  const std::uint64_t marks = dirtyMarks_;
  resume(h, frame());
  // One that ended in its first step, with nothing listed after it since,
  // leaves both lists at once: the frame's sweep need not look for it.
  auto& q = h.promise();
  if (q.stopped && !q.running() && !passing_ && entries_.back() == h && !awake_.empty() && awake_.back() == h) {
    entries_.pop_back();
    awake_.pop_back();
    h.destroy();
    if (dirtyMarks_ == marks + 1) dirty_ = wasDirty;
  }
  return RoutineId{id};
}

// A step cannot throw: what the sequence throws is kept by its promise
// (unhandled_exception) and reported here, as a fault of its owner.
// Returns whether it waits awake (not ended, not asleep in a queue).
inline bool RoutineScheduler::resume(Handle h, std::uint64_t frame) noexcept {
  auto& p = h.promise();
  // No pass reads plainFrom while the step runs: it is written once it returns.
  p.kind = WaitKind::Running;
  h.resume();
  if (p.running() | p.stopped) [[unlikely]] {
    // Still Running: it ended (or failed) without suspending, or suspended
    // at an awaitable of no kind of ours, which waits for nothing.
    if (p.running()) p.kind = WaitKind::None;
    if ((p.error != nullptr) | h.done() | p.stopped) {
      if (p.error) fail(p);
      p.stop();
      markDirty();
      return false;
    }
  }
  // The wait began in this step, at this frame's clocks.
  if (p.kind == WaitKind::NextFrame) [[likely]] {
    p.plainFrom = frame + 1;
    return true;
  }
  p.plainFrom = p.kNever;
  p.suspendedFrame = frame;
  if (p.kind == WaitKind::GameSeconds || p.kind == WaitKind::RealSeconds) [[unlikely]] {
    sleep(h);
    return false;
  }
  return true;
}

void RoutineScheduler::fail(Routine::promise_type& p) {
  std::exception_ptr err = std::exchange(p.error, nullptr);
  frame_.faults.guard(p.liveOwner(), "timed sequence", [&] { std::rethrow_exception(err); });
}

// A wait for a time sleeps in its queue until the deadline has passed.
void RoutineScheduler::sleep(Handle h) {
  auto& p = h.promise();
  const bool game = p.kind == WaitKind::GameSeconds;
  p.deadline = (game ? gameTime() : realTime()) + p.deadline;  // the seconds asked for, until now
  auto& queue = game ? gameTimers_ : realTimers_;
  p.asleep = true;
  queue.push_back({p.deadline, h});
  std::push_heap(queue.begin(), queue.end(), std::greater<>{});
}

void RoutineScheduler::wakeDue(const Now& now) {
  woken_.clear();
  auto pop = [&](std::vector<Timer>& queue, double clock) {
    while (!queue.empty() && clock + kTimeSlack >= queue.front().deadline) {
      std::pop_heap(queue.begin(), queue.end(), std::greater<>{});
      Handle h = queue.back().handle;
      queue.pop_back();
      auto& p = h.promise();
      p.asleep = false;
      // One that fell asleep since the last pass may still be listed, in
      // its place by start order.
      if (!p.listed) {
        p.listed = true;
        woken_.push_back(h);
      }
    }
  };
  pop(gameTimers_, now.game);
  pop(realTimers_, now.real);
  std::sort(woken_.begin(), woken_.end(), byStart);
}

// The clocks do not move during a pass: a wait for seconds reads them here.
inline bool RoutineScheduler::due(Routine::promise_type& p, std::uint64_t frame) const {
  // Tested in the order of how often they are met, not through a jump table.
  // A wait for the next frame keeps its frame as plainFrom.
  if (p.kind == WaitKind::NextFrame) return p.plainFrom <= frame;
  if (p.suspendedFrame >= frame) return false;
  if (p.kind == WaitKind::GameSeconds) return gameTime() + kTimeSlack >= p.deadline;
  if (p.kind == WaitKind::Until) return holds(p);
  if (p.kind == WaitKind::RealSeconds) return realTime() + kTimeSlack >= p.deadline;
  return true;  // WaitKind::None
}

bool RoutineScheduler::holds(Routine::promise_type& p) const {
  bool ok = false;
  frame_.faults.guard(p.liveOwner(), "timed sequence condition", [&] { ok = (*p.condition)(); });
  return ok;
}

// Whether the sequence stays in the awake list after this pass.
inline bool RoutineScheduler::visit(Handle h, bool checkOwner, std::uint64_t frame) {
  auto& p = h.promise();
  if (p.plainFrom <= plainLimit_) [[likely]]
    return resume(h, frame);
  // Bitwise: one branch for the three rare cases.
  if (p.running() | p.stopped | p.asleep) [[unlikely]]
    return p.running();  // one inside its step keeps its place
  if (checkOwner && !p.ownerAlive()) {
    p.stop();
    markDirty();
    return false;
  }
  if (!due(p, frame)) return true;
  return resume(h, frame);
}

void RoutineScheduler::update() {
  const Now clocks = now();
  wakeDue(clocks);
  passing_ = true;
  holes_ = false;
  const bool checkListed = checkOwners_;
  checkOwners_ = false;
  plainLimit_ = checkListed ? 0 : clocks.frame;
  if (woken_.empty())
    walkAwake(checkListed, clocks.frame);
  else
    walkMerged(checkListed, clocks.frame);
  if (holes_) std::erase_if(awake_, [](Handle h) { return !h; });
  passing_ = false;
  sweep();
}

// Sequences started during a walk are appended to awake_ and skipped by the
// frame check in due(); the walks go by index because the vector may grow,
// and past the holes a sweep inside a step leaves.

// None woke: the awake list is walked and kept in place.
void RoutineScheduler::walkAwake(bool checkListed, std::uint64_t frame) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < awake_.size(); ++i) {
    Handle h = awake_[i];
    if (!h) continue;
    if (visit(h, checkListed | checkOwners_, frame))
      awake_[kept++] = h;
    else
      h.promise().listed = false;
  }
  awake_.resize(kept);
}

// The awake and the woken together, by start order, into the next list.
// The woken have slept through what happened meanwhile: their owners are
// always looked at.
void RoutineScheduler::walkMerged(bool checkListed, std::uint64_t frame) {
  next_.clear();
  std::size_t i = 0, j = 0;
  for (;;) {
    while (i < awake_.size() && !awake_[i]) ++i;
    while (j < woken_.size() && !woken_[j]) ++j;
    Handle h;
    bool checkOwner = true;
    if (j < woken_.size() && (i == awake_.size() || byStart(woken_[j], awake_[i]))) {
      h = woken_[j++];
    } else if (i < awake_.size()) {
      h = awake_[i++];
      checkOwner = checkListed || checkOwners_;
    } else {
      break;
    }
    if (visit(h, checkOwner, frame))
      next_.push_back(h);
    else
      h.promise().listed = false;
  }
  awake_.swap(next_);
}

void RoutineScheduler::sweep() {
  if (!dirty_) return;
  dirty_ = false;
  // The store frees the destroyed after this: owners may go without a word.
  ownersMayHaveGone();
  bool any = false;
  for (Handle h : entries_) {
    auto& p = h.promise();
    if (!p.ownerAlive()) p.stop();
    if (p.stopped && p.running()) markDirty();  // swept once it returns
    any = any || (p.stopped && !p.running());
  }
  if (!any) return;
  auto finished = [](Handle h) { return h && h.promise().stopped && !h.promise().running(); };
  if (passing_) {
    // The walk in progress reads these two: leave holes.
    holes_ = true;
    for (auto* list : {&awake_, &woken_})
      for (Handle& h : *list)
        if (finished(h)) h = {};
  } else {
    std::erase_if(awake_, finished);
  }
  std::erase_if(next_, finished);
  for (auto* queue : {&gameTimers_, &realTimers_}) {
    if (std::erase_if(*queue, [&](const Timer& t) { return finished(t.handle); }) > 0)
      std::make_heap(queue->begin(), queue->end(), std::greater<>{});
  }
  std::erase_if(entries_, [&](Handle h) {
    if (!finished(h)) return false;
    h.destroy();
    return true;
  });
}

const Routine::Handle* RoutineScheduler::find(std::uint64_t id) const {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                             [](Handle h, std::uint64_t v) { return h.promise().id < v; });
  return it != entries_.end() && it->promise().id == id ? &*it : nullptr;
}

void RoutineScheduler::stop(RoutineId id) {
  if (const Handle* h = find(id.value)) h->promise().stop();
  markDirty();
}

void RoutineScheduler::stopAll(const Component& owner) {
  for (Handle h : entries_)
    if (h.promise().owner == &owner) h.promise().stop();
  markDirty();
}

bool RoutineScheduler::running(RoutineId id) const {
  const Handle* h = find(id.value);
  return h && !h->promise().stopped && h->promise().ownerAlive();
}

std::size_t RoutineScheduler::count() const {
  return std::count_if(entries_.begin(), entries_.end(),
                       [](Handle h) { return !h.promise().stopped && h.promise().ownerAlive(); });
}

void RoutineScheduler::clear() {
  for (Handle h : entries_)
    if (!h.promise().running()) h.destroy();
  entries_.clear();
  awake_.clear();
  next_.clear();
  woken_.clear();
  gameTimers_.clear();
  realTimers_.clear();
}

}  // namespace engine
