#pragma once
// The component searches ask "is this one a T?" of every component they pass,
// every frame. A dynamic_cast that fails walks the class chain comparing type
// names; here each class answers once per T, remembered by the address of its
// type_info, so a search costs a load and a compare per component.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <typeinfo>

namespace engine {

namespace component_cast_detail {

// One remembered answer: the type_info's address with the answer in its low
// bit (type_info objects are word-aligned). A single word, so a reader on
// another thread sees an old answer or a new one, never half of each. A
// class looks in a few neighbouring places, so the dozens of classes of a
// scene rarely push one another out.
constexpr std::size_t kSlots = 256;
constexpr std::size_t kProbes = 4;
using Memo = std::array<std::atomic<std::uintptr_t>, kSlots>;

inline std::size_t slotOf(std::uintptr_t key) {
  return static_cast<std::size_t>((static_cast<std::uint64_t>(key) * 0x9e3779b97f4a7c15ull) >> 56);
}

template <class T>
Memo& memoFor() {
  static Memo memo{};
  return memo;
}

}  // namespace component_cast_detail

// dynamic_cast<T*>(c) for a component (or nullptr), answered from the memo
// once this class has been asked about.
template <class T, class Base>
T* componentCast(Base* c) {
  namespace d = component_cast_detail;
  if (!c) return nullptr;
  const auto key = reinterpret_cast<std::uintptr_t>(&typeid(*c));
  d::Memo& memo = d::memoFor<T>();
  const std::size_t first = d::slotOf(key);
  std::size_t free = d::kSlots;
  for (std::size_t i = 0; i < d::kProbes; ++i) {
    const std::size_t at = (first + i) & (d::kSlots - 1);
    const std::uintptr_t seen = memo[at].load(std::memory_order_relaxed);
    if ((seen & ~std::uintptr_t{1}) == key) return (seen & 1) ? static_cast<T*>(c) : nullptr;
    if (seen == 0 && free == d::kSlots) free = at;
  }
  T* t = dynamic_cast<T*>(c);
  memo[free == d::kSlots ? first : free].store(key | (t ? 1 : 0), std::memory_order_relaxed);
  return t;
}

}  // namespace engine
