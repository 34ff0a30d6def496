#pragma once
// Delayed calls of a component's reflected operations by name: once after a
// delay, or repeatedly after a first delay at an interval. Waiting calls sit
// in a queue ordered by when they fall due, so a frame touches only those due.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/core/ref.h"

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
  void clear();

 private:
  struct Call {
    Ref<Component> target;
    std::string operation;
    std::string where;  // how a fault line names the hook
    double due = 0;
    double interval = 0;  // <= 0: once
    std::uint64_t order = 0;
    bool cancelled = true;  // a free slot reads as cancelled
  };
  // A call's place in the queue: by due time, then by the order of the calls.
  struct Queued {
    double due;
    std::uint64_t order;
    std::uint32_t slot;
    bool operator>(const Queued& o) const { return due != o.due ? due > o.due : order > o.order; }
  };
  void enqueue(std::uint32_t slot);
  void release(std::uint32_t slot);
  void dropDead();

  FrameContext& frame_;
  std::deque<Call> calls_;  // slots; a deque, so a call stays put while the running one adds others
  std::vector<std::uint32_t> freeSlots_;
  std::vector<Queued> queue_;  // a min-heap; every slot in use is in it once, or running
  std::vector<std::uint32_t> due_;  // kept for its storage
  std::size_t queuedAfterDrop_ = SIZE_MAX;  // the smallest the queue has been since dropDead
  std::uint64_t nextOrder_ = 0;
};

}  // namespace engine
