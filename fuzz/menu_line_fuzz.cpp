// The menu line grammar: every line of a menu file, as parseMenuLine takes
// it and as the entry table adds it.
// Input: a flag byte (bit 0: FLAG_EXT_OPTION), then menu lines.
#include <string>

#include "base/flags.h"
#include "fuzz_input.h"
#include "fuzz_machine.h"
#include "menu/entry_table.h"
#include "menu/menu_line.h"
#include "platform/text/sjis.h"

namespace {

constexpr std::string_view START_OPTIONS = "C&";

// Parses one line and checks the results against each other. The outputs start as "?" so that one
// the parser leaves untouched shows up: for a line without an extension, a leftover "?" would
// contradict the false result.
void parseOne(std::string_view line) {
  std::string keys = "?", options(START_OPTIONS), extension = "?", dos = "?", title = "?";
  bool named = menu::parseMenuLine(line, keys, options, extension, dos, title);
  zzfuzz::expect(named == !extension.empty(), "true exactly when the line names an extension");
  zzfuzz::expect(options.starts_with(START_OPTIONS), "options keep their start value");
  zzfuzz::expect(keys.size() <= 1, "at most one key character");
  // Without a NUL, find gives npos and the whole line is kept; "AB\0CD" keeps 2 bytes, so no part
  // may be longer than 2.
  std::string_view upToNul = line.substr(0, line.find('\0'));
  for (const std::string* part : {&extension, &dos, &title, &keys})
    zzfuzz::expect(part->find('\0') == std::string::npos && part->size() <= upToNul.size(),
                   "parts come from the line before its NUL");
  zzfuzz::expect(extension.find(' ') == std::string::npos, "an extension holds no blank");
  zzfuzz::expect(title.empty() || title.back() != '\n', "the title leaves the line feed out");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > zzfuzz::INPUT_LIMIT) return 0;
  zzfuzz::FuzzInput in(data, size);
  uint16_t flags = base::FLAG_NO_DRIVES | base::FLAG_NO_FILE;
  if (in.byte() & 1) flags |= base::FLAG_EXT_OPTION;
  std::string_view text = in.rest();

  // The table keeps a machine's DOS; no line reads a file, so one serves all inputs.
  static zzfuzz::FuzzMachine machine;
  menu::ZkvOptionTBLDef table(machine, "", flags, START_OPTIONS);
  int added = 0;
  for (std::string_view line : zzfuzz::splitAt(text, '\n', true)) {
    parseOne(line);
    // The reader hands the table pieces of at most MENU_LINE_LIMIT bytes.
    for (size_t at = 0; at < line.size(); at += menu::MENU_LINE_LIMIT)
      added += table.addMenuLine(menu::ENTRY_MENU, line.substr(at, menu::MENU_LINE_LIMIT));
  }
  int listed = 0;
  for (const menu::ZkvOptionTBL* e = table.firstEntry(); e; e = e->nextEntry(), ++listed) {
    zzfuzz::expect(!e->extension().empty() && e->type == menu::ENTRY_MENU, "an entry of a named line");
    zzfuzz::expect(sjis::upper(e->extension()) == e->extension(), "extensions upper-cased");
  }
  zzfuzz::expect(listed == added, "one entry per named line");
  return 0;
}
