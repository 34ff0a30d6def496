/*
 * Keeps the membership behind the per-frame passes. add() and remove() edit two parallel arrays
 * sorted by serial, and prepare() folds in whatever could not be placed at once. The component's
 * own listed bit makes repeated calls harmless, and every lookup depends on the serials staying
 * sorted.
 */
#include "engine/core/callback_list.h"

#include <algorithm>

#include "engine/core/component.h"

namespace engine {

namespace {
constexpr auto entryBySerial = [](const auto& a, const auto& b) { return a.serial < b.serial; };
constexpr auto laterFirst = [](const auto& a, const auto& b) { return a.serial > b.serial; };
}  // namespace

std::size_t CallbackList::find(std::uint64_t serial) const {
  auto it = std::lower_bound(serials_.begin(), serials_.end(), serial);
  return it != serials_.end() && *it == serial ? static_cast<std::size_t>(it - serials_.begin()) : npos;
}

void CallbackList::append(std::uint64_t serial, Component* c) {
  serials_.push_back(serial);
  members_.push_back(c);
}

void CallbackList::add(Component& c) {
  auto& state = c.state();
  if (state.listed & bit_) return;
  state.listed = static_cast<std::uint8_t>(state.listed | bit_);
  const Entry entry{state.serial, &c};
  // A hole keeps its serial, so a returning component gets its old place back without moving
  // anything; a running pass still reaches it if that place lies ahead.
  if (std::size_t hole = find(entry.serial); hole != npos) {
    members_[hole] = &c;
    --holes_;
    return;
  }
  if (serials_.empty() || entry.serial > serials_.back()) {
    append(entry.serial, &c);
    return;
  }
  joining_.push_back(entry);
  // With serials 3, 7 and 9 listed, a joining 5 waits in joining_. If the pass is at 3 it is also
  // queued for this pass; if the pass is at 7, it waits for the next.
  if (running_ && entry.serial > cursor()) {
    lateJoiners_.push_back(entry);
    std::push_heap(lateJoiners_.begin(), lateJoiners_.end(), laterFirst);
  }
}

void CallbackList::remove(Component& c) {
  auto& state = c.state();
  if (!(state.listed & bit_)) return;
  state.listed = static_cast<std::uint8_t>(state.listed & ~bit_);
  // A component still waiting in joining_ has no slot here and is erased from the side list
  // instead.
  if (std::size_t at = find(state.serial); at != npos && members_[at] == &c) {
    members_[at] = nullptr;
    ++holes_;
  } else {
    std::erase_if(joining_, [&](const Entry& j) { return j.component == &c; });
  }
  // Erasing from the middle breaks the heap order that popLate() relies on, so the heap is
  // rebuilt.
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
  lateJoiners_.clear();
  // 17 holes among 33 members trigger a squeeze, while 17 among 40 are left alone, as 34 is not
  // above 40.
  if (joining_.empty() && !(holes_ > 16 && holes_ * 2 > members_.size())) return;
  std::sort(joining_.begin(), joining_.end(), entryBySerial);
  mergedMembers_.clear();
  mergedSerials_.clear();
  mergedMembers_.reserve(members_.size() - holes_ + joining_.size());
  mergedSerials_.reserve(members_.size() - holes_ + joining_.size());
  std::size_t a = 0;
  // Copies live members below the given serial and remembers where it stopped, so the whole merge
  // is one walk over the old list.
  auto keepUntil = [&](std::uint64_t serial) {
    for (; a < members_.size() && serials_[a] < serial; ++a)
      if (members_[a]) {
        mergedMembers_.push_back(members_[a]);
        mergedSerials_.push_back(serials_[a]);
      }
  };
  for (const Entry& j : joining_) {
    keepUntil(j.serial);
    mergedMembers_.push_back(j.component);
    mergedSerials_.push_back(j.serial);
  }
  keepUntil(UINT64_MAX);
  // The old arrays become the spare storage, so later merges can reuse their capacity.
  members_.swap(mergedMembers_);
  serials_.swap(mergedSerials_);
  joining_.clear();
  holes_ = 0;
}

}  // namespace engine
