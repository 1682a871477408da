// Where the texts of menu entries live: blocks cut one after another from
// large chunks, so that a text costs its bytes and nothing more. A chunk
// goes back to the heap when the last block cut from it is given back, so
// a table cleared and filled again on every pass reuses the same memory.
// Under the address sanitizer every block comes from the heap, so that it
// still sees each use of a given-back one. One thread; usable during static
// destruction.
#pragma once
#include <cstddef>

namespace menu {

// A block of size bytes (more than 0).
char* takeTextBlock(size_t size);
// Resizes the block in place when nothing was cut after it; false (and
// nothing changed) otherwise.
bool resizeTextBlock(char* block, size_t size, size_t newSize);
// size: what the block was taken or resized with. Null does nothing.
void giveTextBlock(char* block, size_t size) noexcept;

}  // namespace menu
