// The usage text as a UTF-8 terminal shows it, written out independently of
// the program's own Shift-JIS literals.
#pragma once
#include <string>

#include "support/test_machine.h"

namespace zztest {

// The banner's notice is our own wording; everything else is fixed (the
// long options after the menu's own).
inline std::string expectedUsageUtf8(const std::string& banner) {
  return "\n" + banner + "\n\n" + utf8(u8" ZIVIZUZ {Option} {{Drive}{Directory}{File Name|拡張子}}\n") +
         std::string(58, '-') + "\n" +
         utf8(
             u8" -N            ドライブの接続情報を表示しません。\n"
             u8" -Q            ドライブの容量を割愛して高速表示します。\n"
             u8" -D            ドライブの容量を表示します。\n"
             u8" -C            ZKV の起動オプションに C& を付加します。\n"
             u8" C-            ZKV の起動オプションの C& を抑止します。\n"
             u8"\n"
             u8" --list [MENU] [--json]      メニューの全項目を一行ずつ表示します。\n"
             u8" --check [MENU] [--json]     ファイルの問題を FILE:LINE: で表示します。\n"
             u8"                             (問題なし 0、あり 1、読めない 255)\n"
             u8" --show EXT [MENU] [--raw config|autoexec]\n"
             u8"                             EXT の CONFIG.SYS と AUTOEXEC.BAT を表示します。\n"
             u8" 例: zivizuz --check A:\\MENU\\ZKV.MEN\n"
             u8"     zivizuz -N --list --json\n"
             u8"     zivizuz --show NET --raw config\n");
}

// The banner line of a usage text: "ZIVIZUZ", three blanks, a one-line
// notice, two blanks and " Ver3.00c ". Empty when the text has no such line.
inline std::string bannerOf(const std::string& usage) {
  if (usage.size() < 2 || usage[0] != '\n') return "";
  std::string line = usage.substr(1, usage.find('\n', 1) - 1);
  const std::string head = "ZIVIZUZ   ", tail = "   Ver3.00c ";
  if (line.size() <= head.size() + tail.size() || !line.starts_with(head) || !line.ends_with(tail)) return "";
  std::string notice = line.substr(head.size(), line.size() - head.size() - tail.size());
  if (notice.front() == ' ' || notice.back() == ' ') return "";
  return line;
}

}  // namespace zztest
