#pragma once
// Delayed calls of a component's reflected operations by name: once after a
// delay, or repeatedly after a first delay at an interval.
#include <string>
#include <vector>

#include "engine/ref.h"

namespace engine {

class Component;
struct FrameContext;

class DelayedCalls {
 public:
  explicit DelayedCalls(FrameContext& frame) : frame_(frame) {}

  void invoke(Component& target, const std::string& operation, double delay);
  void invokeRepeating(Component& target, const std::string& operation, double firstDelay, double interval);
  void cancel(const Component& target);
  void cancel(const Component& target, const std::string& operation);
  bool pending(const Component& target, const std::string& operation) const;
  std::size_t count() const;

  // Step 7: calls what is due, in the order the calls fall due.
  void update();
  void clear() { calls_.clear(); }

 private:
  struct Call {
    Ref<Component> target;
    std::string operation;
    double due;
    double interval;  // <= 0: once
    std::uint64_t order;
    bool cancelled = false;
  };
  FrameContext& frame_;
  std::vector<Call> calls_;
  std::uint64_t nextOrder_ = 0;
};

}  // namespace engine
