/*
 * Implements the component base largely by forwarding: enabling, routines and delayed calls go to
 * services of the runtime, which is reached through the owning object. Those calls therefore need
 * object_ set, which the constructor does not do. Bookkeeping sits in a chunked side table indexed
 * by life slot, and the constructor grows that table and resets the entry.
 */
#include "engine/core/component.h"

#include <vector>

#include "engine/time/delayed_calls.h"
#include "engine/core/log.h"
#include "engine/scene/reflect.h"
#include "engine/time/routine_scheduler.h"
#include "engine/core/runtime.h"

namespace engine {

// What a frame's pass streams: the vtable, the life slot, the flags and the object.
static_assert(sizeof(Component) <= 24);

namespace {
// The chunks of Component::recordChunks; never destroyed, like the life table.
std::vector<Component::Record*>& recordChunkList() {
  static auto* chunks = new std::vector<Component::Record*>;
  return *chunks;
}
}  // namespace

Component::Component() {
  const std::uint32_t slot = lifeSlot();
  auto& chunks = recordChunkList();
  // Slot 5000 lies in chunk 1 (5000 >> 12) at index 904, so chunks are added until there are at
  // least two.
  while ((slot >> kRecordChunkBits) >= chunks.size()) {
    chunks.push_back(new Record[std::size_t{1} << kRecordChunkBits]);
    // push_back may move the array of chunk pointers, so the raw pointer used by record() is
    // refreshed; the chunks themselves stay put.
    recordChunks = chunks.data();
  }
  // Starts from defaults, so no serial, flags or class of an earlier holder of this slot can carry
  // over.
  record() = Record{};
}

Transform& Component::transform() const { return object_->transform(); }
Runtime& Component::runtime() const { return object_->runtime(); }
std::string Component::className() const { return classInfo() ? classInfo()->name : std::string("(unregistered)"); }

void Component::setEnabled(bool e) {
  // Setting the same value again must not reach the lifecycle, which is told of real changes only.
  if (e == enabled_) return;
  enabled_ = e;
  runtime().lifecycle().enabledChanged(*this);
}

// The order matters: the object is not consulted once alive() is false.
bool Component::isActiveAndEnabled() const { return enabled_ && alive() && object_->activeInHierarchy(); }

RoutineId Component::startRoutine(Routine r) { return runtime().routines().start(*this, std::move(r)); }
void Component::stopRoutine(RoutineId id) { runtime().routines().stop(id); }
void Component::stopAllRoutines() { runtime().routines().stopAll(*this); }
bool Component::routineRunning(RoutineId id) const { return runtime().routines().running(id); }

void Component::invoke(const std::string& operation, double delay) {
  runtime().delayedCalls().invoke(*this, operation, delay);
}
void Component::invokeRepeating(const std::string& operation, double firstDelay, double interval) {
  runtime().delayedCalls().invokeRepeating(*this, operation, firstDelay, interval);
}
void Component::cancelInvoke() { runtime().delayedCalls().cancel(*this); }
void Component::cancelInvoke(const std::string& operation) { runtime().delayedCalls().cancel(*this, operation); }
bool Component::isInvoking(const std::string& operation) const {
  return runtime().delayedCalls().pending(*this, operation);
}

void Component::callOperation(const std::string& operation, const Arg& arg) {
  const ClassInfo* info = classInfo();
  // A class without registered info ends up with a null op and so with the exception below.
  const OpInfo* op = info ? info->op(operation) : nullptr;
  // An operation offered in several forms under one name runs the form the argument fits.
  if (op && op->arg != arg.kind())
    for (const auto& o : info->ops)
      if (o.name == operation && o.arg == arg.kind()) {
        // Only an exact match of name and argument kind replaces the first find. Without one, the
        // operation found by name stays and is called with the argument as given.
        op = &o;
        break;
      }
  if (!op) throw std::invalid_argument(className() + " has no operation '" + operation + "'");
  op->call(*this, arg);
}

}  // namespace engine
