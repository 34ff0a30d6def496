/*
 * Routes component and transform memory to two separate slab pools, each created on first use. A
 * block has to be freed through the counterpart of the function that allocated it, so that it
 * returns to its own pool.
 */
#include "engine/core/component_pool.h"

#include "engine/core/slab_pool.h"

namespace engine {

namespace {
// Never destroyed: blocks may outlive static destruction.
SlabPool& components() {
  static SlabPool* p = new SlabPool;
  return *p;
}
SlabPool& transforms() {
  static SlabPool* p = new SlabPool;
  return *p;
}
}  // namespace

void* allocateComponent(std::size_t size) { return components().allocate(size); }
void freeComponent(void* block, std::size_t size) noexcept { components().release(block, size); }
void* allocateTransform(std::size_t size) { return transforms().allocate(size); }
void freeTransform(void* block, std::size_t size) noexcept { transforms().release(block, size); }

}  // namespace engine
