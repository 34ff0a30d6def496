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
// another thread sees an old answer or a new one, never half of each.
constexpr std::size_t kSlots = 64;
using Memo = std::array<std::atomic<std::uintptr_t>, kSlots>;

inline std::size_t slotOf(const std::type_info* type) {
  const auto bits = reinterpret_cast<std::uintptr_t>(type);
  return (bits >> 4 ^ bits >> 10) & (kSlots - 1);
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
  const std::type_info* type = &typeid(*c);
  const auto key = reinterpret_cast<std::uintptr_t>(type);
  std::atomic<std::uintptr_t>& slot = d::memoFor<T>()[d::slotOf(type)];
  const std::uintptr_t seen = slot.load(std::memory_order_relaxed);
  if ((seen & ~std::uintptr_t{1}) == key) return (seen & 1) ? static_cast<T*>(c) : nullptr;
  T* t = dynamic_cast<T*>(c);
  slot.store(key | (t ? 1 : 0), std::memory_order_relaxed);
  return t;
}

}  // namespace engine
