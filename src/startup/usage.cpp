#include "startup/usage.h"

#include "base/version.h"

namespace startup {

const char* const LOADER_VERSION_ERROR = " ERROR : ローダー(ZIVIZUZ.COM)のバージョンが違います。\n";

namespace {

// What scripts and editors use; after the menu's own options.
constexpr const char* LONG_OPTIONS =
    "\n"
    " --list [MENU] [--json]      メニューの全項目を一行ずつ表示します。\n"
    " --check [MENU] [--json]     ファイルの問題を FILE:LINE: で表示します。\n"
    "                             (問題なし 0、あり 1、読めない 255)\n"
    " --show EXT [MENU] [--raw config|autoexec]\n"
    "                             EXT の CONFIG.SYS と AUTOEXEC.BAT を表示します。\n"
    " 例: zivizuz --check A:\\MENU\\ZKV.MEN\n"
    "     zivizuz -N --list --json\n"
    "     zivizuz --show NET --raw config\n";

}  // namespace

std::string versionLine() {
  return "ZIVIZUZ   Copyright (C) 2026 the ZIVIZUZ developers  " + base::versionText() + "\n";
}

std::string usageText() {
  std::string t = "\n" + versionLine() + "\n";
  t += " ZIVIZUZ {Option} {{Drive}{Directory}{File Name|拡張子}}\n";
  t += std::string(58, '-') + "\n";
  t += " -N            ドライブの接続情報を表示しません。\n";
  t += " -Q            ドライブの容量を割愛して高速表示します。\n";
  t += " -D            ドライブの容量を表示します。\n";
  t += " -C            ZKV の起動オプションに C& を付加します。\n";
  t += " C-            ZKV の起動オプションの C& を抑止します。\n";
  t += LONG_OPTIONS;
  return t;
}

}  // namespace startup
