#include "engine/component_pool.h"

#include "engine/slab_pool.h"

namespace engine {

namespace {
SlabPool& pool() {
  static SlabPool* p = new SlabPool;  // never destroyed: components may outlive static destruction
  return *p;
}
}  // namespace

void* allocateComponent(std::size_t size) { return pool().allocate(size); }

void freeComponent(void* block, std::size_t size) noexcept { pool().release(block, size); }

}  // namespace engine
