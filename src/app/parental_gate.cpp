#include "app/parental_gate.h"

#include "engine/log.h"
#include "engine/runtime.h"

namespace app {

void ParentalGate::awake() {
  // Its own draws: a grown-up opening the gate must not shift the games' random numbers.
  draws_.seed(static_cast<unsigned>(runtime().config().seed ^ object().serial()));
  close();
}

engine::Component* ParentalGate::targetOf(const std::string& operation) const {
  engine::SceneObject* o = target.tryGet();
  engine::Component* c = o ? o->componentByClass(targetComponent) : nullptr;
  if (!c) {
    engine::log("ParentalGate: no " + targetComponent + " on the target object");
    return nullptr;
  }
  const engine::OpInfo* op = c->classInfo() ? c->classInfo()->op(operation) : nullptr;
  if (!op || op->arg != engine::ArgKind::None) {
    engine::log("ParentalGate: " + targetComponent + " has no operation '" + operation + "' without arguments");
    return nullptr;
  }
  return c;
}

void ParentalGate::Ask(std::string operation) {
  if (!targetOf(operation)) return;
  pending_ = operation;
  newQuestion();
  if (auto* p = panel.tryGet()) p->setActive(true);
}

void ParentalGate::Digit(int digit) {
  if (pending_.empty() || digit < 0 || digit > 9) return;
  typed_ += static_cast<char>('0' + digit);
  const std::string expected = std::to_string(answer_);
  if (typed_.size() < expected.size()) {
    showEntry();
    return;
  }
  if (typed_ != expected) {
    newQuestion();
    return;
  }
  std::string operation = pending_;
  close();
  if (engine::Component* c = targetOf(operation)) c->callOperation(operation, {});
}

void ParentalGate::Cancel() { close(); }

void ParentalGate::newQuestion() {
  int a = std::uniform_int_distribution<int>(21, 49)(draws_);
  int b = std::uniform_int_distribution<int>(13, 39)(draws_);
  answer_ = a + b;
  typed_.clear();
  if (auto* q = question.tryGet())
    q->text = "Grown-ups only:\nwhat is " + std::to_string(a) + " + " + std::to_string(b) + "?";
  showEntry();
}

void ParentalGate::showEntry() {
  if (auto* e = entry.tryGet()) {
    // Spaced, so each missing digit shows as its own blank.
    const std::string expected = std::to_string(answer_);
    std::string shown;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      if (i) shown += ' ';
      shown += i < typed_.size() ? typed_[i] : '_';
    }
    e->text = shown;
  }
}

void ParentalGate::close() {
  pending_.clear();
  typed_.clear();
  if (auto* p = panel.tryGet()) p->setActive(false);
}

}  // namespace app
