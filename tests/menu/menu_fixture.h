// A machine with drives A: and C: and the menu table the restart cycle
// keeps, with helpers to lay out menu files and look at entries.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/flags.h"
#include "menu/multi_menu.h"
#include "support/test_machine.h"

namespace menutest {

constexpr const char* MENU_PATH = "A:\\MENU\\ZKV.MEN";
constexpr const char* MENU_FILE = "MENU/ZKV.MEN";  // on A:, host side
constexpr const char* CACHE_PATH = "A:\\MENU\\ZKV.BIN";
constexpr const char* CACHE_FILE = "MENU/ZKV.BIN";

inline std::vector<const menu::ZkvOptionTBL*> entriesOf(const menu::ZkvOptionTBLDef& t) {
  std::vector<const menu::ZkvOptionTBL*> v;
  for (const menu::ZkvOptionTBL* e = t.firstEntry(); e; e = e->nextEntry()) v.push_back(e);
  return v;
}

inline std::vector<std::string> extensionsOf(const menu::ZkvOptionTBLDef& t) {
  std::vector<std::string> v;
  for (const menu::ZkvOptionTBL* e : entriesOf(t)) v.emplace_back(e->extension());
  return v;
}

inline const menu::ZkvOptionTBL* entryNamed(const menu::ZkvOptionTBLDef& t, const std::string& extension) {
  for (const menu::ZkvOptionTBL* e : entriesOf(t))
    if (e->extension() == extension) return e;
  return nullptr;
}

class MenuTest : public ::testing::Test {
 protected:
  zztest::TestMachine m;
  std::unique_ptr<menu::MultiBin> table = newTable();

  static std::unique_ptr<menu::MultiBin> newTable() {
    return std::make_unique<menu::MultiBin>(platform::machine(), base::FLAG_NO_DRIVES, "C&");
  }
  void writeMenu(const std::string& text) { m.writeFile('A', MENU_FILE, text); }
  std::string menuBytes() const { return m.readFile('A', MENU_FILE); }
  int readMenu(const std::string& text) {
    writeMenu(text);
    return table->readMenuFile(MENU_PATH);
  }
  // The bytes of a text range of the menu file.
  std::string textOf(const menu::TextRange& r) const { return menuBytes().substr(r.offset, r.size); }
};

}  // namespace menutest
