#pragma once
// Blocks of like size kept together: size classes of 16 bytes carved from
// 64 KiB slabs, apart from the rest of the heap, so that blocks made one
// after another lie one after another and a pass over them walks memory
// forwards. Components and timed-sequence frames each have a pool of their
// own. Main-thread only, like the rest of the runtime. Under the address
// sanitizer every block is an ordinary heap block, so that it still sees a
// use after free.
#include <array>
#include <cstddef>
#include <vector>

namespace engine {

class SlabPool {
 public:
  // A block of at least `size` bytes, aligned like operator new's.
  void* allocate(std::size_t size);
  // Gives back a block of this pool, with the size it was asked for.
  void release(void* block, std::size_t size) noexcept;

 private:
  static constexpr std::size_t kGrain = 16;
  static constexpr std::size_t kLargest = 1024;  // bigger blocks are ordinary heap blocks
  static constexpr std::size_t kSlabBytes = 64 * 1024;
  struct FreeBlock {
    FreeBlock* next;
  };
  // Freed blocks first (the latest freed is reused first), then the rest of
  // the newest slab. Slabs live as long as the pool.
  struct SizeClass {
    FreeBlock* freed = nullptr;
    std::byte* next = nullptr;
    std::byte* end = nullptr;
  };
  std::array<SizeClass, kLargest / kGrain> classes_{};
  std::vector<std::byte*> slabs_;
};

}  // namespace engine
