#include "engine/time/delayed_calls.h"

#include <algorithm>
#include <functional>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/time/time.h"
#include "engine/scene/reflect.h"
#include "engine/core/frame_context.h"

namespace engine {

namespace {
// Below this many queued calls, cancelled ones and those of destroyed
// components simply wait until they come due.
constexpr std::size_t kDropAtLeast = 64;
}

void DelayedCalls::invoke(Component& target, const std::string& operation, double delay) {
  invokeRepeating(target, operation, delay, 0);
}

void DelayedCalls::invokeRepeating(Component& target, const std::string& operation, double firstDelay,
                                   double interval) {
  const ClassInfo* info = target.classInfo();
  if (!info || !info->op(operation)) {
    log("Delayed call refused: " + target.className() + " has no operation '" + operation + "'");
    return;
  }
  double now = frame_.time.time;
  std::uint32_t slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(calls_.size());
    calls_.emplace_back();
  }
  Call& c = calls_[slot];
  c.target = Ref<Component>(&target);
  c.operation = operation;
  c.where = "delayed call " + operation;
  c.due = now + std::max(0.0, firstDelay);
  c.interval = interval;
  c.order = nextOrder_++;
  c.cancelled = false;
  enqueue(slot);
}

void DelayedCalls::enqueue(std::uint32_t slot) {
  const Call& c = calls_[slot];
  queue_.push_back({c.due, c.order, slot});
  std::push_heap(queue_.begin(), queue_.end(), std::greater<>{});
}

void DelayedCalls::release(std::uint32_t slot) {
  Call& c = calls_[slot];
  c.target = nullptr;
  c.cancelled = true;
  freeSlots_.push_back(slot);
}

void DelayedCalls::cancel(const Component& target) {
  for (auto& c : calls_)
    if (c.target.raw() == &target) c.cancelled = true;
}

void DelayedCalls::cancel(const Component& target, const std::string& operation) {
  for (auto& c : calls_)
    if (c.target.raw() == &target && c.operation == operation) c.cancelled = true;
}

bool DelayedCalls::pending(const Component& target, const std::string& operation) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
    return !c.cancelled && c.target.raw() == &target && c.operation == operation && c.target;
  });
}

std::size_t DelayedCalls::count() const {
  return std::count_if(calls_.begin(), calls_.end(), [](const Call& c) { return !c.cancelled && c.target; });
}

void DelayedCalls::update() {
  const double now = frame_.time.time + kTimeSlack;
  // What is due is taken before any runs: calls added while running wait
  // for a later frame even with zero delay.
  due_.clear();
  while (!queue_.empty() && queue_.front().due <= now) {
    std::pop_heap(queue_.begin(), queue_.end(), std::greater<>{});
    due_.push_back(queue_.back().slot);
    queue_.pop_back();
  }
  for (std::uint32_t slot : due_) {
    Call& call = calls_[slot];
    Component* target = call.cancelled ? nullptr : call.target.tryGet();
    if (!target) {
      release(slot);
      continue;
    }
    if (call.interval > 0)
      call.due += call.interval;
    else
      call.cancelled = true;
    // A component that is disabled keeps its calls; an inactive object too.
    frame_.faults.guard(target, call.where.c_str(), [&] { target->callOperation(call.operation, Arg{}); });
    if (call.cancelled || !call.target)
      release(slot);
    else
      enqueue(slot);
  }
  queuedAfterDrop_ = std::min(queuedAfterDrop_, queue_.size());
  if (queue_.size() >= kDropAtLeast && queue_.size() >= 2 * queuedAfterDrop_) dropDead();
}

// Cancelled calls and those of destroyed components leave the queue once it
// has doubled from its smallest since the last time, so what waits in it
// stays within twice what may still run.
void DelayedCalls::dropDead() {
  std::erase_if(queue_, [&](const Queued& q) {
    const Call& c = calls_[q.slot];
    if (!c.cancelled && c.target) return false;
    release(q.slot);
    return true;
  });
  std::make_heap(queue_.begin(), queue_.end(), std::greater<>{});
  queuedAfterDrop_ = queue_.size();
}

void DelayedCalls::clear() {
  calls_.clear();
  freeSlots_.clear();
  queue_.clear();
  queuedAfterDrop_ = SIZE_MAX;
}

}  // namespace engine
