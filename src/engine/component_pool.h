#pragma once
// Where components live: a slab pool of their own (slab_pool.h), apart from
// the objects and the rest of the heap, so that components made one after
// another lie one after another and a frame's pass over them walks memory
// forwards.
#include <cstddef>

namespace engine {

void* allocateComponent(std::size_t size);
void freeComponent(void* block, std::size_t size) noexcept;

}  // namespace engine
