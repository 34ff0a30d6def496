/*
 * Runs coroutines step by step: start() runs the first step, and update() resumes those whose wait
 * is over. When a step suspends, the awaitable writes the kind of wait into the promise; resume()
 * then either puts the entry in a timer heap or leaves it in the awake list, where due() tests it
 * each pass. The entries own the coroutine frames, while the awake list and the heaps hold plain
 * pointers to them. Stopping therefore just sets a flag, and sweep() drops those pointers before
 * it frees the entry.
 */
#include "engine/routine_scheduler.h"

#include <algorithm>
#include <functional>

#include "engine/component.h"
#include "engine/frame_context.h"

namespace engine {

namespace {
// Waits compare against accumulated float frame times; this slack keeps a
// 1 s wait at 60 fps from slipping a frame on rounding.
constexpr double kTimeSlack = 1e-6;
}  // namespace

// Stores an absolute deadline: waiting 2 seconds at time 10 gives 12, measured on the clock that
// matches the kind.
void WaitSeconds::await_suspend(Routine::Handle h) const {
  auto& p = h.promise();
  p.kind = realTime ? WaitKind::RealSeconds : WaitKind::GameSeconds;
  p.deadline = (realTime ? p.scheduler->realTime() : p.scheduler->gameTime()) + seconds;
  p.suspendedFrame = p.scheduler->frame();
}

void WaitNextFrame::await_suspend(Routine::Handle h) const {
  auto& p = h.promise();
  p.kind = WaitKind::NextFrame;
  p.suspendedFrame = p.scheduler->frame();
}

void WaitUntil::await_suspend(Routine::Handle h) const {
  auto& p = h.promise();
  p.kind = WaitKind::Until;
  p.condition = condition;
  p.suspendedFrame = p.scheduler->frame();
}

RoutineScheduler::~RoutineScheduler() { clear(); }

double RoutineScheduler::gameTime() const { return frame_.time.time; }
double RoutineScheduler::realTime() const { return frame_.time.realTime; }
std::uint64_t RoutineScheduler::frame() const { return frame_.time.frameCount; }

// Takes the coroutine handle over from the routine. An empty routine gives the id 0, which tests
// false.
RoutineId RoutineScheduler::start(Component& owner, Routine routine) {
  Routine::Handle h = routine.release();
  if (!h) return {};
  // Must be set before the first step, because the awaitables read the clocks and the frame number
  // through it.
  h.promise().scheduler = this;
  auto entry = std::make_unique<Entry>(Entry{h, Ref<Component>(&owner), nextId_++});
  // The entry is allocated on its own, so this reference stays valid when the first step starts
  // further sequences and the vectors grow.
  Entry& e = *entry;
  entries_.push_back(std::move(entry));
  awake_.push_back(&e);
  resume(e);
  return RoutineId{e.id};
}

void RoutineScheduler::resume(Entry& e) {
  // While this is set, sweep() leaves the frame alone, so a sequence can stop itself in the middle
  // of a step.
  e.running = true;
  e.handle.promise().kind = WaitKind::None;
  frame_.faults.guard(e.owner.tryGet(), "timed sequence", [&] { e.handle.resume(); });
  e.running = false;
  auto& p = e.handle.promise();
  if (p.error) {
    // The promise has caught what the body threw, so resume() returned normally. Rethrowing inside
    // the guard reports it under the owner.
    std::exception_ptr err = std::exchange(p.error, nullptr);
    frame_.faults.guard(e.owner.tryGet(), "timed sequence", [&] { std::rethrow_exception(err); });
    e.stopped = true;
  }
  if (e.handle.done()) e.stopped = true;
  // Checked before queueing, so a sequence that stopped itself gets no timer.
  if (e.stopped) {
    dirty_ = true;
    return;
  }
  // A wait for a time sleeps in its queue until the deadline has passed.
  if (p.kind == WaitKind::GameSeconds || p.kind == WaitKind::RealSeconds) {
    auto& queue = p.kind == WaitKind::GameSeconds ? gameTimers_ : realTimers_;
    e.asleep = true;
    queue.push_back({p.deadline, &e});
    std::push_heap(queue.begin(), queue.end(), std::greater<>{});
  }
}

// Moves the due timers back to the awake list. The heap's front has the earliest deadline, so the
// loop ends at the first one that is not due.
void RoutineScheduler::wakeDue() {
  woken_.clear();
  auto pop = [&](std::vector<Timer>& queue, double now) {
    while (!queue.empty() && now + kTimeSlack >= queue.front().deadline) {
      std::pop_heap(queue.begin(), queue.end(), std::greater<>{});
      queue.back().entry->asleep = false;
      woken_.push_back(queue.back().entry);
      queue.pop_back();
    }
  };
  pop(gameTimers_, gameTime());
  pop(realTimers_, realTime());
  if (woken_.empty()) return;
  auto byStart = [](const Entry* a, const Entry* b) { return a->id < b->id; };
  // The timers come out by deadline; sorting by id restores start order, which the merge below
  // needs on both sides. Awake 1, 4 and woken 2, 5 become 1, 2, 4, 5.
  std::sort(woken_.begin(), woken_.end(), byStart);
  std::size_t middle = awake_.size();
  awake_.insert(awake_.end(), woken_.begin(), woken_.end());
  std::inplace_merge(awake_.begin(), awake_.begin() + static_cast<std::ptrdiff_t>(middle), awake_.end(), byStart);
}

// With a deadline of 1, a clock at 0.9999995 already counts as passed, since the slack lifts it to
// 1.0000005.
bool RoutineScheduler::due(const Entry& e) const {
  const auto& p = e.handle.promise();
  if (p.suspendedFrame >= frame()) return false;
  switch (p.kind) {
    case WaitKind::GameSeconds: return gameTime() + kTimeSlack >= p.deadline;
    case WaitKind::RealSeconds: return realTime() + kTimeSlack >= p.deadline;
    case WaitKind::NextFrame: return true;
    case WaitKind::Until: {
      // Stays false unless the condition gives an answer, so the sequence goes on waiting and is
      // asked again in the next frame.
      bool ok = false;
      frame_.faults.guard(e.owner.tryGet(), "timed sequence condition", [&] { ok = p.condition(); });
      return ok;
    }
    case WaitKind::None: return true;
  }
  return false;
}

void RoutineScheduler::update() {
  // Those that fell asleep since the last pass leave the awake list before
  // any wakes, so none is listed twice.
  std::erase_if(awake_, [](const Entry* e) { return e->asleep; });
  wakeDue();
  // Sequences started during this pass are appended and skipped by the
  // frame check in due(); walk by index because the vector may grow.
  for (std::size_t i = 0; i < awake_.size(); ++i) {
    Entry& e = *awake_[i];
    // Stopped entries stay listed until the sweep, and one started during this pass may already
    // have gone to sleep.
    if (e.stopped || e.running || e.asleep) continue;
    if (!e.owner) {
      e.stopped = true;
      dirty_ = true;
      continue;
    }
    if (due(e)) resume(e);
  }
  sweep();
}

void RoutineScheduler::sweep() {
  if (!dirty_) return;
  dirty_ = false;
  for (auto& e : entries_)
    if (!e->owner) e->stopped = true;
  auto finished = [](const Entry* e) { return e->stopped && !e->running; };
  std::erase_if(awake_, finished);
  for (auto* queue : {&gameTimers_, &realTimers_}) {
    // Erasing from the middle breaks the heap order, so it is rebuilt.
    if (std::erase_if(*queue, [&](const Timer& t) { return finished(t.entry); }) > 0)
      std::make_heap(queue->begin(), queue->end(), std::greater<>{});
  }
  auto it = std::remove_if(entries_.begin(), entries_.end(), [&](auto& e) {
    if (!e->owner) e->stopped = true;
    if (e->stopped && e->running) dirty_ = true;  // swept once it returns
    if (!e->stopped || e->running) return false;
    e->handle.destroy();
    return true;
  });
  entries_.erase(it, entries_.end());
}

// Takes effect at once for running() and count(), but the frame is freed in a later sweep. Id 0
// matches nothing, as ids start at 1.
void RoutineScheduler::stop(RoutineId id) {
  for (auto& e : entries_)
    if (e->id == id.value) e->stopped = true;
  dirty_ = true;
}

void RoutineScheduler::stopAll(const Component& owner) {
  for (auto& e : entries_)
    if (e->owner.raw() == &owner) e->stopped = true;
  dirty_ = true;
}

bool RoutineScheduler::running(RoutineId id) const {
  for (auto& e : entries_)
    if (e->id == id.value) return !e->stopped && e->owner;
  return false;
}

std::size_t RoutineScheduler::count() const {
  return std::count_if(entries_.begin(), entries_.end(), [](auto& e) { return !e->stopped && e->owner; });
}

// The id counter is not reset, so ids handed out earlier stay stale afterwards.
void RoutineScheduler::clear() {
  for (auto& e : entries_)
    if (!e->running) e->handle.destroy();
  entries_.clear();
  awake_.clear();
  gameTimers_.clear();
  realTimers_.clear();
}

}  // namespace engine
