#pragma once
// The components that a per-frame pass calls: started, enabled, active and
// alive, in creation order (their serials). The lifecycle keeps membership
// (first start, enable, disable), so a pass never visits a disabled,
// inactive or not yet started component.
//
// Plan: a vector sorted by serial; one that leaves becomes a hole (found
// again by binary search when it comes back), holes are squeezed out before
// a pass once they are half the list. One that joins behind the last is
// appended; one that joins out of order waits in a side list merged before
// the next pass, and when that happens during a pass and the joiner comes
// after the one running, a small heap lets the pass reach it in order, as a
// walk over every component would.
#include <cstdint>
#include <vector>

namespace engine {

class Component;

class CallbackList {
 public:
  // `bit` is the Component::Callback this list serves.
  explicit CallbackList(unsigned bit) : bit_(bit) {}

  // Both do nothing when the component is already in (out); neither allocates
  // in a steady frame.
  void add(Component& c);
  void remove(Component& c);
  std::size_t size() const { return entries_.size() - holes_ + joining_.size(); }

  // Calls f on every member in serial order. Members that leave during the
  // pass are skipped; those that join during it are reached when they come
  // after the one running.
  template <class F>
  void run(F&& f) {
    prepare();
    running_ = true;
    cursor_ = 0;
    std::size_t i = 0;
    for (;;) {
      while (i < entries_.size() && !entries_[i].component) ++i;
      Component* c = nullptr;
      if (!lateJoiners_.empty() && (i >= entries_.size() || lateJoiners_.front().serial < entries_[i].serial)) {
        Entry e = popLate();
        if (e.serial <= cursor_) continue;
        cursor_ = e.serial;
        c = e.component;
      } else if (i < entries_.size()) {
        cursor_ = entries_[i].serial;
        c = entries_[i].component;
        ++i;
      } else {
        break;
      }
      f(*c);
    }
    running_ = false;
  }

 private:
  struct Entry {
    std::uint64_t serial;
    Component* component;  // nullptr: a hole
  };
  // Merges the side list and squeezes out holes; never during a pass.
  void prepare();
  Entry popLate();
  Entry* find(std::uint64_t serial);

  unsigned bit_;
  std::vector<Entry> entries_;      // sorted by serial
  std::vector<Entry> joining_;      // joined out of order since the last pass
  std::vector<Entry> lateJoiners_;  // min-heap by serial: joined during a pass, after its cursor
  std::vector<Entry> merged_;       // storage kept for the merge
  std::size_t holes_ = 0;
  bool running_ = false;
  std::uint64_t cursor_ = 0;
};

}  // namespace engine
