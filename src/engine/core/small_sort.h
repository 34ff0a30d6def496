#pragma once
// A stable sort that never reaches the heap, for the short lists a frame
// sorts (root canvases, the sprites a camera shows): std::stable_sort takes a
// buffer from the heap on every call.
#include <algorithm>
#include <iterator>

namespace engine {

// Equal elements keep their order. Quadratic in moves at worst: for lists of
// a few hundred.
template <class It, class Less>
void stableSortSmall(It first, It last, Less less) {
  for (It i = first; i != last; ++i) std::rotate(std::upper_bound(first, i, *i, less), i, std::next(i));
}

}  // namespace engine
