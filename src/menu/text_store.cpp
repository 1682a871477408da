#include "menu/text_store.h"

#include <cstdint>
#include <new>

#include "base/block_pool.h"

namespace menu {

namespace {

// Chunks are aligned to their size, so that a block finds the header of
// its chunk by its address. A block too large to share a chunk gets one of
// its own.
constexpr size_t CHUNK = 64 * 1024;

struct Chunk {
  size_t live;  // blocks not given back
  size_t used;  // bytes from the chunk's start, header included
};

constexpr size_t FIRST_BLOCK = sizeof(Chunk);
constexpr size_t SHARED_LIMIT = CHUNK / 4;

Chunk* current = nullptr;  // where small blocks are cut

Chunk* chunkOf(const char* block) {
  return reinterpret_cast<Chunk*>(reinterpret_cast<uintptr_t>(block) & ~uintptr_t(CHUNK - 1));
}

char* start(Chunk* c) { return reinterpret_cast<char*>(c); }

// Out of memory goes where every allocation's goes (the new handler).
Chunk* newChunk(size_t blockSize) {
  if (blockSize > SIZE_MAX - FIRST_BLOCK - CHUNK) throw std::bad_alloc();
  size_t size = (FIRST_BLOCK + blockSize + CHUNK - 1) / CHUNK * CHUNK;
  return new (::operator new(size, std::align_val_t(CHUNK))) Chunk{0, FIRST_BLOCK};
}

bool endsCurrent(const char* block, size_t size) {
  return current != nullptr && chunkOf(block) == current && block + size == start(current) + current->used;
}

}  // namespace

char* takeTextBlock(size_t size) {
  if (!base::POOLED_MEMORY) return new char[size];
  if (size > SHARED_LIMIT) {
    Chunk* own = newChunk(size);
    own->live = 1;
    own->used += size;
    return start(own) + FIRST_BLOCK;
  }
  if (current == nullptr || current->used + size > CHUNK) current = newChunk(0);
  char* block = start(current) + current->used;
  current->used += size;
  ++current->live;
  return block;
}

bool resizeTextBlock(char* block, size_t size, size_t newSize) {
  if (!base::POOLED_MEMORY || !endsCurrent(block, size) || newSize > SHARED_LIMIT ||
      current->used - size + newSize > CHUNK)
    return false;
  current->used = current->used - size + newSize;
  return true;
}

void giveTextBlock(char* block, size_t size) noexcept {
  if (block == nullptr) return;
  if (!base::POOLED_MEMORY) {
    delete[] block;
    return;
  }
  if (endsCurrent(block, size)) current->used -= size;
  Chunk* c = chunkOf(block);
  if (--c->live > 0) return;
  if (c == current) c->used = FIRST_BLOCK;
  else ::operator delete(c, std::align_val_t(CHUNK));
}

}  // namespace menu
