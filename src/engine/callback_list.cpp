/*
 * Keeps components sorted by serial while they join and leave, even in the middle of a pass.
 * Leaving makes a hole and joining out of order goes to a side list, so the entries a pass walks
 * by index never shift under it. prepare does the real reordering before the next pass.
 */
#include "engine/callback_list.h"

#include <algorithm>

#include "engine/component.h"

namespace engine {

namespace {
constexpr auto bySerial = [](const auto& a, const auto& b) { return a.serial < b.serial; };
constexpr auto laterFirst = [](const auto& a, const auto& b) { return a.serial > b.serial; };
}  // namespace

CallbackList::Entry* CallbackList::find(std::uint64_t serial) {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), Entry{serial, nullptr}, bySerial);
  return it != entries_.end() && it->serial == serial ? &*it : nullptr;
}

void CallbackList::add(Component& c) {
  auto& state = c.state();
  if (state.listed & bit_) return;
  state.listed = static_cast<std::uint8_t>(state.listed | bit_);
  const Entry entry{state.serial, &c};
  // Coming back refills the component's own hole, which keeps the order without moving anything.
  if (Entry* hole = find(entry.serial)) {
    hole->component = &c;
    --holes_;
    return;
  }
  if (entries_.empty() || entry.serial > entries_.back().serial) {
    entries_.push_back(entry);
    return;
  }
  joining_.push_back(entry);
  // A joiner before the cursor has missed its turn and waits for the next pass. One after it goes
  // in both lists: the heap serves this pass, joining_ the later ones.
  if (running_ && entry.serial > cursor_) {
    lateJoiners_.push_back(entry);
    std::push_heap(lateJoiners_.begin(), lateJoiners_.end(), laterFirst);
  }
}

void CallbackList::remove(Component& c) {
  auto& state = c.state();
  if (!(state.listed & bit_)) return;
  state.listed = static_cast<std::uint8_t>(state.listed & ~bit_);
  if (Entry* e = find(state.serial); e && e->component == &c) {
    e->component = nullptr;
    ++holes_;
  } else {
    std::erase_if(joining_, [&](const Entry& j) { return j.component == &c; });
  }
  // Erasing from the middle breaks the heap order, so it is rebuilt.
  if (std::erase_if(lateJoiners_, [&](const Entry& j) { return j.component == &c; }) > 0)
    std::make_heap(lateJoiners_.begin(), lateJoiners_.end(), laterFirst);
}

CallbackList::Entry CallbackList::popLate() {
  std::pop_heap(lateJoiners_.begin(), lateJoiners_.end(), laterFirst);
  Entry e = lateJoiners_.back();
  lateJoiners_.pop_back();
  return e;
}

void CallbackList::prepare() {
  // Nothing is lost here, as each late joiner is also in joining_.
  lateJoiners_.clear();
  if (!joining_.empty()) {
    std::sort(joining_.begin(), joining_.end(), bySerial);
    merged_.clear();
    merged_.reserve(entries_.size() - holes_ + joining_.size());
    auto live = [](const Entry& e) { return e.component != nullptr; };
    auto a = entries_.begin();
    // Merges two sorted lists and drops holes on the way: 1, hole 4, 7 with joiner 5 become 1, 5,
    // 7.
    for (const Entry& j : joining_) {
      for (; a != entries_.end() && a->serial < j.serial; ++a)
        if (live(*a)) merged_.push_back(*a);
      merged_.push_back(j);
    }
    for (; a != entries_.end(); ++a)
      if (live(*a)) merged_.push_back(*a);
    // Swapping keeps both buffers, so later merges can reuse their storage.
    entries_.swap(merged_);
    joining_.clear();
    holes_ = 0;
  } else if (holes_ > 16 && holes_ * 2 > entries_.size()) {
    // Waiting for more than 16 holes and over half the list spares small lists constant squeezing:
    // 40 entries are squeezed at 21 holes, not at 20.
    std::erase_if(entries_, [](const Entry& e) { return !e.component; });
    holes_ = 0;
  }
}

}  // namespace engine
