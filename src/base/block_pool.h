// Fixed-size blocks for the list elements that come and go by the thousand
// (menu entries, window items): taken from chunks and kept on a free list
// instead of going back to the heap one by one, so that a block costs its
// size and nothing more. Under the address sanitizer every block comes
// from the heap, so that it still sees each use of a freed one.
//
//   static base::BlockPool pool(sizeof(Row));
//   void* Row::operator new(size_t size) { return pool.take(size); }
//   void Row::operator delete(void* p, size_t size) { pool.give(p, size); }
#pragma once
#include <cstddef>

namespace base {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool POOLED_MEMORY = false;
#else
constexpr bool POOLED_MEMORY = true;
#endif

// A pool is never destroyed and never gives its chunks back: elements may
// be deleted during static destruction. One thread.
class BlockPool {
 public:
  explicit constexpr BlockPool(size_t blockSize) : blockSize_(blockSize) {}

  // A block of size bytes; a size other than the pool's (a derived class)
  // comes from the heap.
  void* take(size_t size);
  // Back to the pool, or to the heap as take gave it; null does nothing.
  void give(void* p, size_t size) noexcept;

 private:
  struct FreeBlock {
    FreeBlock* next;
  };
  void addChunk();

  size_t blockSize_;
  FreeBlock* free_ = nullptr;
};

}  // namespace base
