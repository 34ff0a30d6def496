/*
 * Keeps a list of named operations to call on components and runs the due ones once per update.
 * Scheduling appends an entry, cancelling only marks it, and update alone erases finished entries,
 * after its loop. That lets an operation schedule or cancel calls while update is working through
 * the list by index.
 */
#include "engine/delayed_calls.h"

#include <algorithm>

#include "engine/component.h"
#include "engine/log.h"
#include "engine/reflect.h"
#include "engine/frame_context.h"

namespace engine {

namespace {
constexpr double kTimeSlack = 1e-6;
}

void DelayedCalls::invoke(Component& target, const std::string& operation, double delay) {
  invokeRepeating(target, operation, delay, 0);
}

void DelayedCalls::invokeRepeating(Component& target, const std::string& operation, double firstDelay,
                                   double interval) {
  // The name is checked here, so an unknown operation is logged once and never queued.
  const ClassInfo* info = target.classInfo();
  if (!info || !info->op(operation)) {
    log("Delayed call refused: " + target.className() + " has no operation '" + operation + "'");
    return;
  }
  // A negative delay counts as zero.
  double now = frame_.time.time;
  calls_.push_back(Call{Ref<Component>(&target), operation, now + std::max(0.0, firstDelay), interval, nextOrder_++});
}

void DelayedCalls::cancel(const Component& target) {
  // Erasing here would shift the indexes update holds in its due list.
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
  double now = frame_.time.time + kTimeSlack;
  // Calls added while running wait for a later frame even with zero delay.
  std::size_t existing = calls_.size();
  // Holds indexes rather than pointers, since a call that schedules another may reallocate calls_.
  std::vector<std::size_t> due;
  for (std::size_t i = 0; i < existing; ++i)
    if (!calls_[i].cancelled && calls_[i].due <= now) due.push_back(i);
  // Calls due at the same time run in the order they were scheduled.
  std::sort(due.begin(), due.end(), [&](std::size_t a, std::size_t b) {
    return calls_[a].due != calls_[b].due ? calls_[a].due < calls_[b].due : calls_[a].order < calls_[b].order;
  });
  for (std::size_t i : due) {
    // Copy: the call may add calls and so move the vector.
    Call call = calls_[i];
    // An earlier call in this same pass may have cancelled this one.
    if (calls_[i].cancelled) continue;
    // Settled before the call, so pending() is already false inside a one-time operation. Repeats
    // step from the due time, not from now, and run once per update: due at 1.0 with interval 0.5,
    // an update at 2.2 runs it once and leaves 1.5, due again next update.
    if (call.interval > 0)
      calls_[i].due += call.interval;
    else
      calls_[i].cancelled = true;
    Component* target = call.target.tryGet();
    if (!target) continue;
    // A component that is disabled keeps its calls; an inactive object too.
    frame_.faults.guard(target, ("delayed call " + call.operation).c_str(),
                        [&] { target->callOperation(call.operation, Arg{}); });
  }
  calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const Call& c) { return c.cancelled || !c.target; }),
               calls_.end());
}

}  // namespace engine
