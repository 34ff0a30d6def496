#include "engine/core/ref.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace engine::detail {

namespace {

// Never destroyed: targets may outlive static destruction. The generations
// sit in one flat array (a token's check is one load); it grows by doubling
// and nobody keeps a pointer into it.
struct LifeTable {
  std::uint32_t size = 1;  // slot 0 is the empty token's
  std::uint32_t capacity = 0;
  std::vector<std::uint32_t> freed;  // the latest freed is reused first
};

LifeTable& table() {
  static LifeTable* t = new LifeTable;
  return *t;
}

void grow(LifeTable& t) {
  const std::uint32_t capacity = std::max<std::uint32_t>(1024, t.capacity * 2);
  auto* generations = new std::uint32_t[capacity]();
  if (lifeGenerations) std::memcpy(generations, lifeGenerations, sizeof(std::uint32_t) * t.size);
  generations[0] = 1;  // the empty token's generation 0 never matches
  delete[] lifeGenerations;
  lifeGenerations = generations;
  t.capacity = capacity;
}

}  // namespace

std::uint32_t takeLifeSlot() {
  LifeTable& t = table();
  if (!t.freed.empty()) {
    const std::uint32_t slot = t.freed.back();
    t.freed.pop_back();
    return slot;
  }
  if (t.size == t.capacity || !lifeGenerations) grow(t);
  return t.size++;
}

void releaseLifeSlot(std::uint32_t slot, bool alive) noexcept {
  if (alive) ++lifeGenerations[slot];
  try {
    table().freed.push_back(slot);
  } catch (...) {
    // Out of memory: the slot is never reused, which is only a little waste.
  }
}

}  // namespace engine::detail
