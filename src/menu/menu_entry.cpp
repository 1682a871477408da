#include "menu/menu_entry.h"

namespace menu {

namespace {

// One free list for the whole program (there is one thread). Under the
// address sanitizer every entry goes to the heap, so that it still sees
// each use of a deleted entry.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool POOLED = false;
#else
constexpr bool POOLED = true;
#endif

struct FreeBlock {
  FreeBlock* next;
};

FreeBlock*& freeList() {
  static FreeBlock* head = nullptr;
  return head;
}

constexpr size_t BLOCKS_PER_CHUNK = 256;

void addChunk() {
  char* chunk = static_cast<char*>(::operator new(sizeof(ZkvOptionTBL) * BLOCKS_PER_CHUNK));
  for (size_t i = 0; i < BLOCKS_PER_CHUNK; ++i) {
    auto* b = reinterpret_cast<FreeBlock*>(chunk + i * sizeof(ZkvOptionTBL));
    b->next = freeList();
    freeList() = b;
  }
}

}  // namespace

void* ZkvOptionTBL::operator new(size_t size) {
  if (!POOLED || size != sizeof(ZkvOptionTBL)) return ::operator new(size);
  if (!freeList()) addChunk();
  FreeBlock* b = freeList();
  freeList() = b->next;
  return b;
}

void ZkvOptionTBL::operator delete(void* p, size_t size) {
  if (!p) return;
  if (!POOLED || size != sizeof(ZkvOptionTBL)) {
    ::operator delete(p);
    return;
  }
  auto* b = static_cast<FreeBlock*>(p);
  b->next = freeList();
  freeList() = b;
}

ZkvOptionTBL::ZkvOptionTBL(uint16_t type, std::string_view keyChars, std::string_view options,
                           std::string_view extension, std::string_view dosField, std::string_view title)
    : type(type), keyChars(keyChars), options(options), extension(extension), dosField(dosField), title(title) {}

void setSections(ZkvOptionTBL& entry, std::string_view linkExtension, const TextRange& config,
                 const TextRange& autoexec) {
  entry.linkExtension = linkExtension;
  entry.config = config;
  entry.autoexec = autoexec;
}

}  // namespace menu
