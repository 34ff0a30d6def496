/*
 * Draws a shuffled list of items and walks through it. found_ is both the number of finds and the
 * index of the item asked, so raising it moves the round on.
 */
#include "playzone/boards/find_round.h"

#include <algorithm>
#include <numeric>

#include "engine/time/random.h"

namespace playzone {

void FindRound::begin(engine::Random& random, int items) {
  std::vector<int> all(static_cast<std::size_t>(std::max(items, 0)));
  std::iota(all.begin(), all.end(), 0);
  for (int i = static_cast<int>(all.size()) - 1; i > 0; --i)
    std::swap(all[static_cast<std::size_t>(i)], all[static_cast<std::size_t>(random.range(0, i))]);
  // Cutting after the shuffle keeps the items distinct; with 3 items all 3 stay.
  all.resize(std::min<std::size_t>(all.size(), kAsked));
  order_ = std::move(all);
  found_ = wrong_ = 0;
  missedThisOne_ = false;
}

void FindRound::drop() {
  order_.clear();
  found_ = wrong_ = 0;
  missedThisOne_ = false;
}

int FindRound::asked() const { return playing() ? order_[static_cast<std::size_t>(found_)] : -1; }

FindRound::Answer FindRound::answer(int item) {
  // With no round playing asked() is -1, which an item of -1 would match; such taps leave the
  // counts alone.
  if (!playing()) return Answer::Wrong;
  if (item != asked()) {
    ++wrong_;
    missedThisOne_ = true;
    return Answer::Wrong;
  }
  ++found_;
  // A find after a wrong tap is still a find, but not one the child knew.
  const bool firstTime = !missedThisOne_;
  missedThisOne_ = false;
  return firstTime ? Answer::FoundFirstTime : Answer::Found;
}

levels::Outcome FindRound::outcome() const {
  if (!done()) return levels::Outcome::Neither;
  if (wrong_ <= kGoodAtMost) return levels::Outcome::Success;
  return wrong_ >= kBadFrom ? levels::Outcome::Miss : levels::Outcome::Neither;
}

}  // namespace playzone
