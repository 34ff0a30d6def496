#include "app/parental_gate.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace app {

void ParentalGate::awake() {
  // Its own draws: a grown-up opening the gate must not shift the games' random numbers.
  // The lock-out is the program run's, so Home and back, or another gate, starts no fresh count.
  lock_ = GateLock(static_cast<unsigned>(runtime().config().seed ^ object().serial()),
                   runtime().runState<GateLockOut>());
  close();
}

// Real time, so a lock-out runs out while the program sits in the background too.
double ParentalGate::now() const { return runtime().time().realTime; }

engine::Component* ParentalGate::targetOf(const std::string& operation) const {
  engine::SceneObject* o = target.tryGet();
  engine::Component* c = o ? o->componentByClass(targetComponent) : nullptr;
  if (!c) {
    engine::log("ParentalGate: no " + targetComponent + " on the target object");
    return nullptr;
  }
  const engine::OpInfo* op = c->classInfo() ? c->classInfo()->op(operation) : nullptr;
  // The call in react passes no arguments, so an operation that takes one is refused here.
  if (!op || op->arg != engine::ArgKind::None) {
    engine::log("ParentalGate: " + targetComponent + " has no operation '" + operation + "' without arguments");
    return nullptr;
  }
  return c;
}

void ParentalGate::Ask(std::string operation) {
  // Checked before the panel opens, so nobody solves a sum that leads nowhere.
  if (!targetOf(operation)) return;
  pending_ = operation;
  lock_.newQuestion();
  show();
  if (auto* p = panel.tryGet()) p->setActive(true);
}

void ParentalGate::Digit(int digit) {
  if (pending_.empty()) return;
  react(lock_.digit(digit, now()));
}

void ParentalGate::Confirm() {
  if (pending_.empty()) return;
  react(lock_.confirm(now()));
}

void ParentalGate::react(GateLock::Outcome outcome) {
  if (outcome != GateLock::Outcome::Passed) {
    show();
    return;
  }
  // Copied first, because close() clears pending_.
  std::string operation = pending_;
  close();
  // Looked up again, since the target may have gone while the panel was open.
  if (engine::Component* c = targetOf(operation)) c->callOperation(operation, {});
}

void ParentalGate::Cancel() { close(); }

void ParentalGate::show() {
  if (auto* q = question.tryGet()) q->text = lock_.question(now());
  if (auto* e = entry.tryGet()) e->text = lock_.entry();
}

void ParentalGate::close() {
  pending_.clear();
  if (auto* p = panel.tryGet()) p->setActive(false);
}

}  // namespace app
