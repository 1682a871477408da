/*
 * Converts the cache header and menu entries to and from byte images of fixed size, leaving file
 * access to the caller. The encoders zero the whole output and then write fields at fixed offsets,
 * so padding and terminators come from that clearing. The decoders end a text at its first zero
 * byte or at the field's width. They reject nothing: the caller must supply a full header or
 * record and judge magic, version and freshness itself. recordCanHold has to pass before
 * encodeRecord, which narrows the ranges unchecked.
 */
#include "menu/cache_layout.h"

#include <bit>
#include <cstring>

#include "platform/memory/byte_order.h"
#include "platform/text/sjis.h"

namespace menu {

namespace {

constexpr char MAGIC[] = "ZKV MULTIFILE MENU";
static_assert(sizeof(MAGIC) - 1 == CACHE_MAGIC_SIZE);

struct TextField {
  size_t offset, width;
};

// Header fields.
constexpr size_t H_VERSION = 18, H_DATE = 100, H_TIME = 102, H_SIZE = 104, H_COUNT = 108;
constexpr TextField H_PATH{20, CACHE_PATH_FIELD};
static_assert(H_COUNT + 2 == CACHE_HEADER_SIZE);

// Record fields.
constexpr size_t R_TYPE = 0;
// The fields adjoin without gaps: 2 + 4 = 6, 6 + 40 = 46, and so on to 170 + 4 = 174, where the
// two 8-byte ranges begin. Changing a width moves all that follows and so changes the file format.
constexpr TextField R_KEYS{2, 4}, R_OPTIONS{6, 40}, R_EXTENSION{46, 4}, R_DOS{50, 40}, R_TITLE{90, 80}, R_LINK{170, 4};
constexpr size_t R_CONFIG = 174, R_AUTOEXEC = 182;  // first line, offset, size
static_assert(R_AUTOEXEC + 8 == CACHE_RECORD_SIZE);

using bytes::le16, bytes::le32, bytes::putLe16, bytes::putLe32;

void putText(uint8_t* record, TextField f, std::string_view text) {
  std::memcpy(record + f.offset, text.data(), sjis::fittingPrefix(text, f.width));
}

// Flags the zero bytes of a word: the lowest flag is exact.
constexpr uint64_t zeroBytes(uint64_t w) { return (w - 0x0101010101010101u) & ~w & 0x8080808080808080u; }

// Up to the first zero byte, or the whole field. A word at a time, and
// the width known when compiling: a load from the cache decodes every
// field of every record, and most hold a short text in long zero padding.
template <size_t WIDTH>
size_t fieldLength(const uint8_t* p) {
  size_t n = 0;
  // The lowest flag belongs to the first byte in memory only on a little-endian host; other hosts
  // use the byte loop alone.
  if constexpr (std::endian::native == std::endian::little) {
    for (; n + 8 <= WIDTH; n += 8) {
      uint64_t w;
      std::memcpy(&w, p + n, 8);
      // A flag is the top bit of its byte: a first zero at p[2] sets bit 23, and 23 / 8 = 2.
      if (uint64_t z = zeroBytes(w)) return n + size_t(std::countr_zero(z)) / 8;
    }
    if (n + 4 <= WIDTH) {
      uint32_t w;
      std::memcpy(&w, p + n, 4);
      // With ones in the upper half, only the four bytes read can raise a flag.
      if (uint64_t z = zeroBytes(w | 0xFFFFFFFF00000000u)) return n + size_t(std::countr_zero(z)) / 8;
      n += 4;
    }
  }
  while (n < WIDTH && p[n]) ++n;
  return n;
}

// The view points into record, so it must be used or copied while that buffer still holds the
// data.
template <TextField F>
std::string_view getText(const uint8_t* record) {
  const uint8_t* p = record + F.offset;
  return std::string_view(reinterpret_cast<const char*>(p), fieldLength<F.width>(p));
}

void putRange(uint8_t* p, const TextRange& r) {
  putLe16(p, r.firstLine);
  putLe32(p + 2, r.offset);
  putLe16(p + 6, r.size);
}

TextRange getRange(const uint8_t* p) { return TextRange{le16(p), le32(p + 2), le16(p + 6)}; }

}  // namespace

bool isCacheMagic(std::string_view bytes) { return bytes.substr(0, CACHE_MAGIC_SIZE) == MAGIC; }

void encodeHeader(const CacheHeader& header, uint8_t* out) {
  std::memset(out, 0, CACHE_HEADER_SIZE);
  std::memcpy(out, MAGIC, CACHE_MAGIC_SIZE);
  putLe16(out + H_VERSION, CACHE_VERSION);
  // The path keeps a terminator: callers give no path of 80 bytes or more.
  std::memcpy(out + H_PATH.offset, header.sourcePath.data(), std::min(header.sourcePath.size(), H_PATH.width - 1));
  putLe16(out + H_DATE, header.date);
  putLe16(out + H_TIME, header.time);
  putLe32(out + H_SIZE, header.size);
  putLe16(out + H_COUNT, header.count);
}

CacheHeader decodeHeader(const uint8_t* in) {
  CacheHeader h;
  h.magic = isCacheMagic(std::string_view(reinterpret_cast<const char*>(in), CACHE_MAGIC_SIZE));
  h.version = le16(in + H_VERSION);
  h.sourcePath = getText<H_PATH>(in);
  h.date = le16(in + H_DATE);
  h.time = le16(in + H_TIME);
  h.size = le32(in + H_SIZE);
  h.count = le16(in + H_COUNT);
  return h;
}

bool recordCanHold(const ZkvOptionTBL& entry) {
  for (const TextRange& r : {entry.config(), entry.autoexec()}) {
    // Offsets need no test because their field has 32 bits. A size of 65535 passes; 65536 would be
    // stored as 0.
    if (r.firstLine > UINT16_MAX || r.size > UINT16_MAX) return false;
  }
  return true;
}

void encodeRecord(const ZkvOptionTBL& entry, uint8_t* out) {
  std::memset(out, 0, CACHE_RECORD_SIZE);
  putLe16(out + R_TYPE, entry.type);
  putText(out, R_KEYS, entry.keyChars());
  putText(out, R_OPTIONS, entry.options());
  putText(out, R_EXTENSION, entry.extension());
  putText(out, R_DOS, entry.dosField());
  putText(out, R_TITLE, entry.title());
  putText(out, R_LINK, entry.linkExtension());
  putRange(out + R_CONFIG, entry.config());
  putRange(out + R_AUTOEXEC, entry.autoexec());
}

// Returns a newly allocated entry that the caller must take over; loading a cache adds it to the
// table's list.
ZkvOptionTBL* decodeRecord(const uint8_t* in) {
  auto* e = new ZkvOptionTBL(le16(in + R_TYPE), getText<R_KEYS>(in), getText<R_OPTIONS>(in), getText<R_EXTENSION>(in),
                             getText<R_DOS>(in), getText<R_TITLE>(in));
  setSections(*e, getText<R_LINK>(in), getRange(in + R_CONFIG), getRange(in + R_AUTOEXEC));
  return e;
}

}  // namespace menu
