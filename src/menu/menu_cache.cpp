#include "menu/menu_cache.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/dos/dos_handle.h"
#include "platform/machine/machine.h"
#include "platform/text/sjis.h"

namespace menu {

namespace {

using platform::Dos;

constexpr size_t FIRST_READ = CACHE_HEADER_SIZE + CACHE_RECORD_SIZE;
// Records go through the file this many at a time: reads of about 100 KB,
// few enough calls, and a block that stays in the processor's cache while
// it is decoded (one read of the whole file is slower).
constexpr size_t RECORDS_PER_BLOCK = 512;
constexpr uint8_t ANY_ATTRIBUTE = platform::ATTR_READ_ONLY | platform::ATTR_HIDDEN | platform::ATTR_SYSTEM |
                                  platform::ATTR_DIRECTORY | platform::ATTR_ARCHIVE;

// Where the name begins: after the last "\\" or "/" (never a trail byte).
size_t nameStart(std::string_view path) {
  size_t start = 0;
  for (char separator : {'\\', '/'}) {
    if (size_t at = sjis::findLast(path, separator); at != std::string_view::npos) start = std::max(start, at + 1);
  }
  return start;
}

uint32_t stampOrder(uint16_t date, uint16_t time) { return (uint32_t(date) << 16) | time; }

// The header matches the menu file; was the menu file changed after the
// cache was written? A menu rewritten under its old date and size (cp -p,
// rsync -t, tar x) still shows in its status-change time.
bool changedAfterWriting(Dos& dos, int cacheHandle, const std::string& source, const CacheHeader& header) {
  platform::FileStamp cache;
  if (dos.getFileStamp(cacheHandle, cache) < 0) return true;
  platform::DosHandle menu(dos, dos.open(source, platform::OpenMode::read));
  if (!menu.isOpen()) return true;
  platform::FileStamp menuFile;
  if (dos.getFileStamp(menu.handle(), menuFile) < 0) return true;
  if (menuFile.hostChangeNanoseconds > cache.hostChangeNanoseconds) return true;
  // Written in a later two-second step: a later change shows in the stamp.
  if (stampOrder(cache.date, cache.time) > stampOrder(header.date, header.time)) return false;
  if (!menuFile.hostValid || !cache.hostValid) return true;
  return menuFile.hostNanoseconds > cache.hostNanoseconds;
}

bool headerIsStale(Dos& dos, int cacheHandle, const std::string& source, const CacheHeader& header) {
  if (!header.magic || header.sourcePath != source) return true;
  platform::FindData found;
  if (dos.findFirst(source, ANY_ATTRIBUTE, found) < 0) return true;
  if (header.date != found.date || header.time != found.time || header.size != found.size ||
      header.version != CACHE_VERSION)
    return true;
  return changedAfterWriting(dos, cacheHandle, source, header);
}

// Drive and boot-drive-menu entries are never stored.
bool isStored(const ZkvOptionTBL& entry) { return entry.type != ENTRY_DRIVE && entry.type != ENTRY_DRIVE_MENU; }

// A cache that lost entries or cut a text would be loaded as if it were
// the menu: such a menu is parsed every time instead.
bool layoutCanHold(const ZkvMultiMenu& table) {
  size_t count = 0;
  for (const ZkvOptionTBL* e = table.firstEntry(); e; e = e->nextEntry()) {
    if (!isStored(*e)) continue;
    if (++count > CACHE_MAX_RECORDS || !recordCanHold(*e)) return false;
  }
  return true;
}

// Writes the records after the header's place; false on a short write.
// The table must fit the layout (layoutCanHold).
bool writeRecords(Dos& dos, int handle, const ZkvMultiMenu& table, uint16_t& count) {
  std::vector<uint8_t> block;
  block.reserve(RECORDS_PER_BLOCK * CACHE_RECORD_SIZE);
  count = 0;
  for (ZkvOptionTBL* e = table.firstEntry(); e; e = e->nextEntry()) {
    if (!isStored(*e)) continue;
    block.resize(block.size() + CACHE_RECORD_SIZE);
    encodeRecord(*e, block.data() + block.size() - CACHE_RECORD_SIZE);
    ++count;
    if (block.size() == RECORDS_PER_BLOCK * CACHE_RECORD_SIZE) {
      if (!dos.writeAll(handle, block.data(), block.size())) return false;
      block.clear();
    }
  }
  return block.empty() || dos.writeAll(handle, block.data(), block.size());
}

bool writeHeader(Dos& dos, int handle, const std::string& source, uint16_t count) {
  platform::FindData found;
  if (dos.findFirst(source, ANY_ATTRIBUTE, found) < 0) return false;
  CacheHeader header;
  header.sourcePath = source;
  header.date = found.date;
  header.time = found.time;
  header.size = found.size;
  header.count = count;
  uint8_t bytes[CACHE_HEADER_SIZE];
  encodeHeader(header, bytes);
  return dos.seek(handle, 0, platform::SeekFrom::start) == 0 && dos.writeAll(handle, bytes, sizeof bytes);
}

// Adds count records, the first of them already read; false when the file
// ends before the last one.
bool loadRecords(Dos& dos, int handle, ZkvMultiMenu& table, uint16_t count, const uint8_t* first) {
  if (count == 0) return true;
  table.entries().add(decodeRecord(first));
  auto block = std::make_unique_for_overwrite<uint8_t[]>(RECORDS_PER_BLOCK * CACHE_RECORD_SIZE);
  for (size_t left = count - 1u; left > 0;) {
    size_t n = std::min(left, RECORDS_PER_BLOCK);
    if (dos.readAll(handle, block.get(), n * CACHE_RECORD_SIZE) < n * CACHE_RECORD_SIZE) return false;
    for (size_t i = 0; i < n; ++i) table.entries().add(decodeRecord(block.get() + i * CACHE_RECORD_SIZE));
    left -= n;
  }
  return true;
}

}  // namespace

std::string cacheFileName(std::string_view menuPath) {
  // Only a dot after the last separator starts the extension.
  size_t nameAt = nameStart(menuPath);
  size_t dot = sjis::findLast(menuPath.substr(nameAt), '.');
  if (dot != std::string_view::npos) dot += nameAt;
  std::string name(menuPath.substr(0, dot));
  name += ".BIN";
  return name;
}

std::string cacheName(ZkvMultiMenu& table, std::string_view menuPath) {
  table.setSourcePath(menuPath);
  return cacheFileName(menuPath);
}

bool isCacheStale(ZkvMultiMenu& table, std::string_view cachePath) {
  Dos& dos = table.dos();
  platform::DosHandle cache(dos, dos.open(cachePath, platform::OpenMode::read));
  if (!cache.isOpen()) return true;
  uint8_t bytes[FIRST_READ];
  size_t n = dos.readAll(cache.handle(), bytes, sizeof bytes);
  return n < CACHE_HEADER_SIZE || headerIsStale(dos, cache.handle(), table.sourcePath(), decodeHeader(bytes));
}

int writeCache(ZkvMultiMenu& table, std::string_view cachePath) {
  table.setCachePath(cachePath);
  if (!isCacheStale(table, cachePath)) return 0;
  Dos& dos = table.dos();
  const std::string& source = table.sourcePath();
  // The header holds no longer path, and a cache must never replace its
  // menu file (a link to it is refused by create).
  if (source.size() >= CACHE_PATH_FIELD || dos.sameFile(source, cachePath) || !layoutCanHold(table)) return 0;
  platform::DosHandle cache(dos, dos.create(cachePath));
  if (!cache.isOpen()) return 0;
  const int h = cache.handle();
  uint8_t placeholder[CACHE_HEADER_SIZE] = {};
  uint16_t count = 0;
  bool ok = dos.writeAll(h, placeholder, sizeof placeholder) && writeRecords(dos, h, table, count) &&
            writeHeader(dos, h, source, count);
  // A cache not written whole never takes the name; the stale one goes.
  if (ok) ok = cache.close() == 0;
  else dos.discard(cache.release());
  if (ok) return 1;
  dos.remove(cachePath);
  return 0;
}

int readCache(ZkvMultiMenu& table, std::string_view cachePath) {
  Dos& dos = table.dos();
  return readOpenCache(table, cachePath, platform::DosHandle(dos, dos.open(cachePath, platform::OpenMode::read)));
}

int readOpenCache(ZkvMultiMenu& table, std::string_view cachePath, platform::DosHandle cache) {
  Dos& dos = table.dos();
  const int h = cache.handle();
  const std::string source = table.sourcePath();
  uint8_t bytes[FIRST_READ];
  if (h >= 0 && dos.seek(h, 0, platform::SeekFrom::start) == 0 && dos.readAll(h, bytes, sizeof bytes) == sizeof bytes) {
    CacheHeader header = decodeHeader(bytes);
    table.setSourcePath(header.sourcePath);
    // The freshness test of isCacheStale, on the header and handle at hand.
    if (!headerIsStale(dos, h, table.sourcePath(), header) &&
        loadRecords(dos, h, table, header.count, bytes + CACHE_HEADER_SIZE)) {
      cache.close();
      return header.count;
    }
  }
  cache.close();
  // Only the cache that belongs to the source path is ever deleted: a menu
  // file that merely begins like a cache is kept.
  if (cachePath == cacheFileName(source) && !dos.sameFile(cachePath, source)) dos.remove(cachePath);
  table.entries().clear();
  return table.readSourceFile(table.sourcePath());
}

}  // namespace menu
