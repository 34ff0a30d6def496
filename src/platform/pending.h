#pragma once
// The result of an operation that finishes on a later frame. Copies share one
// state, so a timed sequence can hold one copy and wait until it is done while
// the service that runs the operation completes another.
#include <memory>
#include <stdexcept>
#include <utility>

namespace platform {

template <class T>
class Pending {
 public:
  Pending() : state_(std::make_shared<State>()) {}

  bool isDone() const { return state_->done; }

  // The outcome; throws std::logic_error while the operation still runs.
  const T& result() const {
    if (!state_->done) throw std::logic_error("result read before the operation completed");
    return state_->value;
  }

  void complete(T value) {
    if (state_->done) return;
    state_->value = std::move(value);
    state_->done = true;
  }

  // True when no holder other than the service itself is left.
  bool abandoned() const { return state_.use_count() <= 1; }

 private:
  struct State {
    bool done = false;
    T value{};
  };
  std::shared_ptr<State> state_;
};

}  // namespace platform
