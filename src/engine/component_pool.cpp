/*
 * Hands out memory for components and transforms from two separate pools. A request is rounded up
 * to a multiple of 16 bytes, then served from its class's freed blocks or cut from that class's
 * current slab. Empty requests and those above 1024 bytes go to operator new. The size passed on
 * release must be the one used to allocate, because it alone decides the class and the route back.
 */
#include "engine/component_pool.h"

#include <array>
#include <new>
#include <vector>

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

constexpr std::size_t kGrain = 16;
constexpr std::size_t kLargest = 1024;  // bigger components are ordinary heap blocks
constexpr std::size_t kSlabBytes = 64 * 1024;

// Written into the freed block itself, so the list needs no extra memory; even the smallest block,
// 16 bytes, has room for the pointer.
struct FreeBlock {
  FreeBlock* next;
};

// One size class: freed blocks first (the latest freed is reused first),
// then the rest of the newest slab. Slabs live as long as the process.
struct SizeClass {
  FreeBlock* freed = nullptr;
  std::byte* next = nullptr;
  std::byte* end = nullptr;
};

struct Pool {
  std::array<SizeClass, kLargest / kGrain> classes;
  std::vector<std::byte*> slabs;
};

enum Kind { kComponents, kTransforms, kKinds };

Pool& pool(Kind kind) {
  static auto* pools = new std::array<Pool, kKinds>;  // never destroyed: blocks may outlive static destruction
  return (*pools)[kind];
}

// Sizes 1 to 16 give 0, 17 gives 1, and 1024 gives 63, the last index. Size 0 would wrap around,
// which is why both callers turn it away first.
std::size_t classOf(std::size_t size) { return (size + kGrain - 1) / kGrain - 1; }

void* allocate(Kind kind, std::size_t size) {
  if (!kPooled || size == 0 || size > kLargest) return ::operator new(size);
  SizeClass& sc = pool(kind).classes[classOf(size)];
  if (FreeBlock* b = sc.freed) {
    sc.freed = b->next;
    return b;
  }
  const std::size_t block = (classOf(size) + 1) * kGrain;
  // A tail too short for one block is given up: 48-byte blocks fit 1365 times into a slab and
  // leave 16 bytes unused.
  if (sc.next == nullptr || static_cast<std::size_t>(sc.end - sc.next) < block) {
    auto* slab = static_cast<std::byte*>(::operator new(kSlabBytes));
    pool(kind).slabs.push_back(slab);
    sc.next = slab;
    sc.end = slab + kSlabBytes;
  }
  void* out = sc.next;
  sc.next += block;
  return out;
}

void release(Kind kind, void* block, std::size_t size) noexcept {
  if (!block) return;
  if (!kPooled || size == 0 || size > kLargest) {
    ::operator delete(block);
    return;
  }
  SizeClass& sc = pool(kind).classes[classOf(size)];
  // The old head is read before the new node becomes the head, which puts this block first in line
  // for reuse.
  sc.freed = new (block) FreeBlock{sc.freed};
}

}  // namespace

void* allocateComponent(std::size_t size) { return allocate(kComponents, size); }
void freeComponent(void* block, std::size_t size) noexcept { release(kComponents, block, size); }
void* allocateTransform(std::size_t size) { return allocate(kTransforms, size); }
void freeTransform(void* block, std::size_t size) noexcept { release(kTransforms, block, size); }

}  // namespace engine
