// The whole menu reader: the input is a menu file with sections. It is
// read into the restart cycle's table, the configuration of its first
// entries is extracted, and the table goes through the menu cache and back.
#include <memory>
#include <string>

#include "base/flags.h"
#include "fuzz_machine.h"
#include "menu/cache_layout.h"
#include "menu/menu_cache.h"
#include "menu/multi_menu.h"
#include "menu/section_extraction.h"

namespace {

constexpr const char* MENU_PATH = "A:\\MENU\\ZKV.MEN";
constexpr const char* MENU_FILE = "MENU/ZKV.MEN";
constexpr const char* MENU_DIRECTORY = "A:\\MENU\\";
// Extraction writes two files per entry: enough to reach every kind of
// chain without making a run slow.
constexpr int EXTRACTED_ENTRIES = 12;

std::unique_ptr<menu::MultiBin> newTable() {
  return std::make_unique<menu::MultiBin>(platform::machine(), base::FLAG_NO_DRIVES | base::FLAG_EXT_OPTION, "C&");
}

int entryCount(const menu::ZkvOptionTBLDef& t) {
  int n = 0;
  for (const menu::ZkvOptionTBL* e = t.firstEntry(); e; e = e->nextEntry()) ++n;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > zzfuzz::INPUT_LIMIT) return 0;
  zzfuzz::FuzzMachine m;
  const std::string menuText(reinterpret_cast<const char*>(data), size);
  m.writeFile('A', MENU_FILE, menuText);
  // Plain entries of a chain take their texts from these files.
  m.writeFile('A', "MENU/CONFIG.STD", "FILES=30\r\n");
  m.writeFile('A', "MENU/AUTOEXEC.STD", "PATH A:\\DOS\r\n");

  auto table = newTable();
  int count = table->readMenuFile(MENU_PATH);
  zzfuzz::expect(count >= 0, "a count");
  // (A file that begins like a cache is read as one and keeps its own rules.)
  if (!menu::isCacheMagic(menuText))
    zzfuzz::expect((count == 0) == (table->state() == menu::TABLE_NO_ENTRIES), "the count and the table state agree");
  zzfuzz::expect(count == entryCount(*table), "the count is the entries added");

  int extracted = 0;
  for (const menu::ZkvOptionTBL* e = table->firstEntry(); e && extracted < EXTRACTED_ENTRIES; e = e->nextEntry()) {
    if (!e->hasTexts()) continue;
    ++extracted;
    zzfuzz::expect(menu::extractSections(*table, *e, MENU_PATH, MENU_DIRECTORY, "&&&") == 1,
                   "an entry with texts is extracted");
  }
  zzfuzz::expect(m.readFile('A', MENU_FILE) == menuText, "the menu file stays as it was");

  if (menu::writeCache(*table, menu::cacheName(*table, MENU_PATH)) == 1) {
    auto loaded = newTable();
    int fromCache = loaded->readMenuFile(menu::cacheName(*loaded, MENU_PATH));
    zzfuzz::expect(fromCache == count && entryCount(*loaded) == count, "the cache gives back every entry");
  }
  zzfuzz::expect(m.readFile('A', MENU_FILE) == menuText, "the cache leaves the menu file alone");
  return 0;
}
