/*
 * Packs the texts of an entry into one block: an optional header of sizes, the five texts in field
 * order, then, when there are any, a Sections record and the link extension. No offset or total is
 * stored; positions are found by adding up the sizes, and the block is given back with a size
 * computed the same way. Storing sections rewrites only what follows the texts.
 */
#include "menu/menu_entry.h"

#include <cstring>

#include "base/block_pool.h"
#include "menu/text_store.h"

namespace menu {

namespace {

// Marks a size kept in the block's header, so the longest text with a byte size has 254 bytes.
constexpr uint8_t LONG_SIZES = 255;
constexpr size_t LONG_HEADER = 5 * sizeof(uint32_t);
// As a string's, the bytes of an empty text are never null.
constexpr std::string_view NO_TEXT = "";

base::BlockPool& entryPool() {
  static base::BlockPool pool(sizeof(ZkvOptionTBL));
  return pool;
}

}  // namespace

// Stored after the texts, unaligned: copied in and out whole.
struct ZkvOptionTBL::Sections {
  TextRange config;
  TextRange autoexec;
  uint32_t linkSize = 0;  // the link extension follows
};

void* ZkvOptionTBL::operator new(size_t size) { return entryPool().take(size); }

void ZkvOptionTBL::operator delete(void* p, size_t size) { entryPool().give(p, size); }

ZkvOptionTBL::ZkvOptionTBL(uint16_t type_, std::string_view keyChars, std::string_view options,
                           std::string_view extension, std::string_view dosField, std::string_view title)
    : type(type_) {
  const std::string_view texts[FIELDS] = {keyChars, options, extension, dosField, title};
  bool longSizes = false;
  size_t total = 0;
  for (std::string_view t : texts) {
    total += t.size();
    longSizes = longSizes || t.size() >= LONG_SIZES;
  }
  // Sizes 1, 0, 3, 0 and 300 give 304 + 20 = 324 bytes with the first text at offset 20: one long
  // text moves all five sizes into the header.
  if (longSizes) total += LONG_HEADER;
  if (total == 0) return;
  block_ = takeTextBlock(total);
  char* p = block_ + (longSizes ? LONG_HEADER : 0);
  for (int f = 0; f < FIELDS; ++f) {
    const std::string_view t = texts[f];
    if (longSizes) {
      const auto size = static_cast<uint32_t>(t.size());
      std::memcpy(block_ + f * sizeof size, &size, sizeof size);
    }
    sizes_[f] = longSizes ? LONG_SIZES : static_cast<uint8_t>(t.size());
    // An empty view may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!t.empty()) std::memcpy(p, t.data(), t.size());
    p += t.size();
  }
}

ZkvOptionTBL::~ZkvOptionTBL() { giveTextBlock(block_, blockSize()); }

size_t ZkvOptionTBL::textSize(Field field) const {
  if (sizes_[field] != LONG_SIZES) return sizes_[field];
  uint32_t size;
  std::memcpy(&size, block_ + field * sizeof size, sizeof size);
  return size;
}

std::string_view ZkvOptionTBL::text(Field field) const {
  if (block_ == nullptr) return NO_TEXT;
  size_t at = sizes_[0] == LONG_SIZES ? LONG_HEADER : 0;
  // With byte sizes 1, 4 and 3, the extension starts at 1 + 4 = 5.
  for (int f = 0; f < field; ++f) at += textSize(Field(f));
  return {block_ + at, textSize(field)};
}

size_t ZkvOptionTBL::textsEnd() const {
  if (block_ == nullptr) return 0;
  const std::string_view last = text(TITLE);
  return static_cast<size_t>(last.data() - block_) + last.size();
}

ZkvOptionTBL::Sections ZkvOptionTBL::sections() const {
  Sections s;
  if (hasSections_) std::memcpy(&s, block_ + textsEnd(), sizeof s);
  return s;
}

size_t ZkvOptionTBL::blockSize() const {
  // With 10 bytes of texts and a 3-byte link this is 10 + 28 + 3 = 41.
  return textsEnd() + (hasSections_ ? sizeof(Sections) + sections().linkSize : 0);
}

std::string_view ZkvOptionTBL::linkExtension() const {
  if (!hasSections_) return NO_TEXT;
  return {block_ + textsEnd() + sizeof(Sections), sections().linkSize};
}

TextRange ZkvOptionTBL::config() const { return sections().config; }

TextRange ZkvOptionTBL::autoexec() const { return sections().autoexec; }

bool ZkvOptionTBL::hasTexts() const {
  const Sections s = sections();
  return s.config.size != 0 || s.autoexec.size != 0;
}

void ZkvOptionTBL::storeSections(std::string_view linkExtension, const TextRange& config, const TextRange& autoexec) {
  const bool any = !linkExtension.empty() || config != TextRange{} || autoexec != TextRange{};
  // Measured while block_ and hasSections_ still describe the old block, since this size goes back
  // with it.
  const size_t oldSize = blockSize();
  const size_t end = textsEnd();
  const size_t newSize = end + (any ? sizeof(Sections) + linkExtension.size() : 0);
  char* block = block_;
  // The link may lie in the old block: that goes only after the copy.
  char* old = nullptr;
  if (newSize == 0) {
    old = block;
    block = nullptr;
  } else if (block == nullptr || !resizeTextBlock(block, oldSize, newSize)) {
    old = block;
    block = takeTextBlock(newSize);
    // When the entry had no block, old is null and end is 0, so there is nothing to copy.
    if (end != 0) std::memcpy(block, old, end);
  }
  if (any) {
    const Sections s{config, autoexec, static_cast<uint32_t>(linkExtension.size())};
    std::memcpy(block + end, &s, sizeof s);
    // memmove, as the link may be this entry's own, already lying at its destination in a resized
    // block.
    if (!linkExtension.empty()) std::memmove(block + end + sizeof s, linkExtension.data(), linkExtension.size());
  }
  if (old != nullptr) giveTextBlock(old, oldSize);
  block_ = block;
  hasSections_ = any;
}

}  // namespace menu
