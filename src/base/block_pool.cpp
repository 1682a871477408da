/*
 * Hands out equal-sized blocks from a last-in, first-out free list that is threaded through the
 * unused blocks themselves.
 */
#include "base/block_pool.h"

#include <new>

namespace base {

namespace {

constexpr size_t BLOCKS_PER_CHUNK = 256;

}  // namespace

void BlockPool::addChunk() {
  const size_t chunkSize = blockSize_ * BLOCKS_PER_CHUNK;
  char* chunk = static_cast<char*>(::operator new(chunkSize));
  for (size_t i = 0; i < BLOCKS_PER_CHUNK; ++i) {
    auto* b = reinterpret_cast<FreeBlock*>(chunk + i * blockSize_);
    b->next = free_;
    free_ = b;
  }
}

// The size chooses pool or heap, so give must receive the same size.
void* BlockPool::take(size_t size) {
  if (!POOLED_MEMORY || size != blockSize_) return ::operator new(size);
  if (!free_) addChunk();
  FreeBlock* b = free_;
  free_ = b->next;
  return b;
}

void BlockPool::give(void* p, size_t size) noexcept {
  if (!p) return;
  if (!POOLED_MEMORY || size != blockSize_) {
    ::operator delete(p);
    return;
  }
  // The link overwrites the dead object, so blockSize_ must fit an aligned FreeBlock.
  auto* b = static_cast<FreeBlock*>(p);
  b->next = free_;
  free_ = b;
}

}  // namespace base
