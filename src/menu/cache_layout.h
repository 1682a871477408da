// The byte layout of the menu cache file: a 110-byte header and one
// 190-byte record per entry, numbers little-endian, texts cut to their
// field and zero-padded (a text as long as its field has no terminator).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "menu/menu_entry.h"

namespace menu {

constexpr size_t CACHE_HEADER_SIZE = 110;
constexpr size_t CACHE_RECORD_SIZE = 190;
constexpr uint16_t CACHE_VERSION = 300;
constexpr size_t CACHE_MAGIC_SIZE = 18;
constexpr size_t CACHE_PATH_FIELD = 80;

struct CacheHeader {
  bool magic = false;  // the first 18 bytes are the magic
  uint16_t version = 0;
  std::string sourcePath;
  uint16_t date = 0, time = 0;
  uint32_t size = 0;
  uint16_t count = 0;
};

// True when bytes begin with the magic.
bool isCacheMagic(std::string_view bytes);

void encodeHeader(const CacheHeader& header, uint8_t* out);  // writes the magic and version 300
CacheHeader decodeHeader(const uint8_t* in);

// The most records one cache holds (its count is 16 bits).
constexpr size_t CACHE_MAX_RECORDS = UINT16_MAX;

// Whether a record keeps the entry's text ranges whole: their first lines
// and sizes must fit 16 bits.
bool recordCanHold(const ZkvOptionTBL& entry);
// Types and texts of an entry; a text longer than its field is cut at the
// last whole character that fits.
void encodeRecord(const ZkvOptionTBL& entry, uint8_t* out);
ZkvOptionTBL* decodeRecord(const uint8_t* in);

}  // namespace menu
