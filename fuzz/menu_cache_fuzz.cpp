// The menu cache reader: the input is a cache file beside a small menu
// file. Records of a cache that passes the freshness test are loaded as
// they stand, so the harness can make the header fresh and let the fuzzer
// work on the records; then the configuration of the loaded entries is
// extracted from the menu file.
// Input: a flag byte, then the cache file.
//   bit 0  the header made fresh for the menu file (count kept)
//   bit 1  ... naming the cache itself as its source
//   bit 2  read through readMenuFile instead of readCache
//   bit 3  the menu file gone
#include <cstring>
#include <string>

#include "base/flags.h"
#include "fuzz_input.h"
#include "fuzz_machine.h"
#include "menu/cache_layout.h"
#include "menu/menu_cache.h"
#include "menu/multi_menu.h"
#include "menu/section_extraction.h"

namespace {

constexpr const char* MENU_PATH = "A:\\MENU\\ZKV.MEN";
constexpr const char* MENU_FILE = "MENU/ZKV.MEN";
constexpr const char* CACHE_PATH = "A:\\MENU\\ZKV.BIN";
constexpr const char* CACHE_FILE = "MENU/ZKV.BIN";
constexpr int64_t MENU_TIME = 1'600'000'000;
constexpr int EXTRACTED_ENTRIES = 12;

const std::string MENU_TEXT =
    "STD @S @\"/Y\" @dos=6.2 Standard\r\n"
    "WIN @W Windows\r\n"
    "SECTION START +STD\r\n@MENU OFF\r\nNET @N Network\r\n@CONFIG\r\nDEVICE=NET.SYS\r\n"
    "@AUTOEXEC\r\nNET START\r\nSECTION END\r\n"
    "SECTION START +NET\r\n@MENU\r\nMAIL Mail\r\n@CONFIG\r\nFILES=40\r\nSECTION END\r\n";

// The header a writer would give this menu file, with the input's count.
void makeFresh(zzfuzz::FuzzMachine& m, std::string& cache, const char* source) {
  if (cache.size() < menu::CACHE_HEADER_SIZE) return;
  platform::FindData found;
  if (m.dos().findFirst(MENU_PATH, platform::ATTR_ARCHIVE, found) < 0) return;
  auto* bytes = reinterpret_cast<uint8_t*>(cache.data());
  menu::CacheHeader header = menu::decodeHeader(bytes);
  header.sourcePath = source;
  header.date = found.date;
  header.time = found.time;
  header.size = found.size;
  menu::encodeHeader(header, bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > zzfuzz::INPUT_LIMIT) return 0;
  zzfuzz::FuzzInput in(data, size);
  uint8_t flags = in.byte();
  std::string cache(in.rest());

  zzfuzz::FuzzMachine m;
  m.writeFile('A', MENU_FILE, MENU_TEXT);
  m.writeFile('A', "MENU/CONFIG.WIN", "FILES=20\r\n");
  m.setModificationTime('A', MENU_FILE, MENU_TIME);
  if (flags & 1) makeFresh(m, cache, (flags & 2) ? CACHE_PATH : MENU_PATH);
  m.writeFile('A', CACHE_FILE, cache);
  m.setModificationTime('A', CACHE_FILE, MENU_TIME + 10);
  if (flags & 8) m.dos().remove(MENU_PATH);

  menu::MultiBin table(platform::machine(), base::FLAG_NO_DRIVES, "");
  int count;
  if (flags & 4) {
    count = table.readMenuFile(CACHE_PATH);
  } else {
    count = menu::readCache(table, menu::cacheName(table, MENU_PATH));
  }
  int entries = 0;
  for (const menu::ZkvOptionTBL* e = table.firstEntry(); e; e = e->nextEntry()) ++entries;
  zzfuzz::expect(count == entries, "the count is the entries added");

  int extracted = 0;
  for (const menu::ZkvOptionTBL* e = table.firstEntry(); e && extracted < EXTRACTED_ENTRIES; e = e->nextEntry()) {
    if (!e->hasTexts()) continue;
    ++extracted;
    menu::extractSections(table, *e, MENU_PATH, "A:\\MENU\\", "&&&");
  }
  if (!(flags & 8)) zzfuzz::expect(m.readFile('A', MENU_FILE) == MENU_TEXT, "the menu file stays as it was");
  return 0;
}
