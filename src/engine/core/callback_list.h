#pragma once
// The components that a per-frame pass calls: started, enabled, active and
// alive, in creation order (their serials). The lifecycle keeps membership
// (first start, enable, disable), so a pass never visits a disabled,
// inactive or not yet started component.
//
// Plan: the members and their serials side by side, sorted by serial (a
// pass reads only the members: as many bytes as a bare vector of pointers).
// One that leaves becomes a hole (found again by binary search when it comes
// back); holes are squeezed out before a pass once they are half the list.
// One that joins behind the last is appended; one that joins out of order
// waits in a side list merged before the next pass, and when that happens
// during a pass and the joiner comes after the one running, a small heap
// lets the pass reach it in order, as a walk over every component would.
#include <algorithm>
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
  std::size_t size() const { return members_.size() - holes_ + joining_.size(); }

  // Calls f on every member in serial order. Members that leave during the
  // pass are skipped; those that join during it are reached when they come
  // after the one running.
  template <class F>
  void run(F&& f) {
    prepare();
    running_ = true;
    lateCursor_ = 0;
    std::size_t i = 0;
    for (;;) {
      if (lateJoiners_.empty()) [[likely]] {
        if (i >= members_.size()) [[unlikely]] break;
        Component* c = members_[i++];
        if (c) [[likely]] {
          visited_ = i;
          f(*c);
        }
        continue;
      }
      while (i < members_.size() && !members_[i]) ++i;
      Component* c = nullptr;
      if (i >= members_.size() || lateJoiners_.front().serial < serials_[i]) {
        Entry e = popLate();
        if (e.serial <= cursor()) continue;
        lateCursor_ = e.serial;
        c = e.component;
      } else {
        c = members_[i];
        visited_ = ++i;
      }
      f(*c);
    }
    running_ = false;
    visited_ = 0;
  }

 private:
  struct Entry {
    std::uint64_t serial;
    Component* component;  // nullptr: a hole
  };
  // Merges the side list and squeezes out holes; never during a pass.
  void prepare();
  Entry popLate();
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);
  // The index of `serial` in serials_, or npos.
  std::size_t find(std::uint64_t serial) const;
  void append(std::uint64_t serial, Component* c);
  // During a pass: the serial of the latest visited.
  std::uint64_t cursor() const { return std::max(lateCursor_, visited_ ? serials_[visited_ - 1] : 0); }

  unsigned bit_;
  // Side by side, sorted by serial: a pass reads only the members (the
  // serials are for joining, leaving and ordering late joiners).
  std::vector<Component*> members_;  // nullptr: a hole
  std::vector<std::uint64_t> serials_;
  std::vector<Entry> joining_;      // joined out of order since the last pass
  std::vector<Entry> lateJoiners_;  // min-heap by serial: joined during a pass, after its cursor
  std::vector<Component*> mergedMembers_;  // storage kept for the merge
  std::vector<std::uint64_t> mergedSerials_;
  std::size_t holes_ = 0;
  bool running_ = false;
  std::size_t visited_ = 0;      // during a pass: members_ visited so far
  std::uint64_t lateCursor_ = 0;  // during a pass: the serial of the latest late joiner visited
};

}  // namespace engine
