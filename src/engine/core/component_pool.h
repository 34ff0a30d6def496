#pragma once
// Where components and transforms live: a slab pool for each (slab_pool.h),
// apart from the objects and the rest of the heap (and from each other), so
// that those made one after another lie one after another and a frame's pass
// over them (the callbacks, the tweens) walks memory forwards.
#include <cstddef>

namespace engine {

void* allocateComponent(std::size_t size);
void freeComponent(void* block, std::size_t size) noexcept;
void* allocateTransform(std::size_t size);
void freeTransform(void* block, std::size_t size) noexcept;

}  // namespace engine
