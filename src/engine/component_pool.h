#pragma once
// Where components and transforms live: slabs by size class, apart from
// the objects and the rest of the heap (and from each other), so that those
// made one after another lie one after another and a frame's pass over them
// (the callbacks, the tweens) walks memory forwards.
// Main-thread only, like the rest of the runtime. Under the address
// sanitizer every component is an ordinary heap block, so that it still
// sees a use after free.
#include <cstddef>

namespace engine {

void* allocateComponent(std::size_t size);
void freeComponent(void* block, std::size_t size) noexcept;
void* allocateTransform(std::size_t size);
void freeTransform(void* block, std::size_t size) noexcept;

}  // namespace engine
