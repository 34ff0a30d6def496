/*
 * Serves each size class from its freed list first, then from the rest of its newest slab; release
 * pushes blocks onto that list.
 */
#include "engine/core/slab_pool.h"

#include <new>

namespace engine {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

}  // namespace

void* SlabPool::allocate(std::size_t size) {
  if (!kPooled || size == 0 || size > kLargest) return ::operator new(size);
  // Rounds up to the grain: 40 bytes give (40 + 15) / 16 - 1 = 2, the class of 48-byte blocks.
  const std::size_t index = (size + kGrain - 1) / kGrain - 1;
  SizeClass& sc = classes_[index];
  if (FreeBlock* b = sc.freed) {
    sc.freed = b->next;
    return b;
  }
  const std::size_t block = (index + 1) * kGrain;
  // A remainder too small for a block is abandoned: 1365 blocks of 48 bytes leave 16 over.
  if (sc.next == nullptr || static_cast<std::size_t>(sc.end - sc.next) < block) {
    auto* slab = static_cast<std::byte*>(::operator new(kSlabBytes));
    slabs_.push_back(slab);
    sc.next = slab;
    sc.end = slab + kSlabBytes;
  }
  void* out = sc.next;
  sc.next += block;
  return out;
}

void SlabPool::release(void* block, std::size_t size) noexcept {
  if (!block) return;
  if (!kPooled || size == 0 || size > kLargest) {
    ::operator delete(block);
    return;
  }
  SizeClass& sc = classes_[(size + kGrain - 1) / kGrain - 1];
  // The link lives inside the freed block itself.
  sc.freed = new (block) FreeBlock{sc.freed};
}

}  // namespace engine
