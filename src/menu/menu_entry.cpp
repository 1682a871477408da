#include "menu/menu_entry.h"

#include <vector>

namespace menu {

namespace {

// One free list for the whole program (there is one thread). Under the
// address sanitizer every entry and every text goes to the heap, so that
// it still sees each use of a deleted one.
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

// The heap buffers of deleted entries' texts, taken by the long texts of
// new ones, so that a pass over a large menu neither frees nor allocates a
// text. Never destroyed: entries may be deleted during static destruction.
std::vector<std::string>& spareTexts() {
  static auto* spare = new std::vector<std::string>;
  return *spare;
}

// Bounds on what is kept: menu texts come from lines of at most 255 bytes.
constexpr size_t MAX_SPARE_TEXTS = 16384;
constexpr size_t MAX_SPARE_CAPACITY = 512;
constexpr size_t LOCAL_CAPACITY = std::string().capacity();  // longer texts need a heap buffer

void keepSpare(std::string& text) noexcept {
  std::vector<std::string>& spare = spareTexts();
  if (spare.size() >= MAX_SPARE_TEXTS) return;
  try {
    spare.push_back(std::move(text));
  } catch (...) {
    // No room to keep it: the text's own destructor frees it.
  }
}

void keepBuffer(std::string& text) noexcept {
  if (POOLED && text.capacity() > LOCAL_CAPACITY && text.capacity() <= MAX_SPARE_CAPACITY) keepSpare(text);
}

std::string copyToSpare(std::string_view text) {
  std::vector<std::string>& spare = spareTexts();
  std::string copy;
  if (!spare.empty()) {
    copy.swap(spare.back());
    spare.pop_back();
    copy.clear();
  }
  copy.append(text);  // a spare too small for it is replaced
  return copy;
}

inline std::string copyText(std::string_view text) {
  if (POOLED && text.size() > LOCAL_CAPACITY) return copyToSpare(text);
  return std::string(text);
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
    : type(type),
      keyChars(copyText(keyChars)),
      options(copyText(options)),
      extension(copyText(extension)),
      dosField(copyText(dosField)),
      title(copyText(title)) {}

ZkvOptionTBL::~ZkvOptionTBL() {
  keepBuffer(keyChars);
  keepBuffer(options);
  keepBuffer(extension);
  keepBuffer(dosField);
  keepBuffer(title);
  keepBuffer(linkExtension);
}

}  // namespace menu
