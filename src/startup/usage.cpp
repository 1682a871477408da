/*
 * Builds the texts printed before any window opens; the usage text embeds the version line, so
 * both show the same banner, while writing them and ending the process stay with the caller.
 */
#include "startup/usage.h"

#include "base/version.h"

namespace startup {

const char* const LOADER_VERSION_ERROR = " ERROR : ローダー(ZIVIZUZ.COM)のバージョンが違います。\n";

std::string versionLine() {
  return "ZIVIZUZ   Copyright (C) 2026 the ZIVIZUZ developers  " + base::versionText() + "\n";
}

std::string usageText() {
  // versionLine() already ends in a line feed, so the second one leaves a blank line under the
  // banner.
  std::string t = "\n" + versionLine() + "\n";
  t += " ZIVIZUZ {Option} {{Drive}{Directory}{File Name|拡張子}}\n";
  t += std::string(58, '-') + "\n";
  t += " -N            ドライブの接続情報を表示しません。\n";
  t += " -Q            ドライブの容量を割愛して高速表示します。\n";
  t += " -D            ドライブの容量を表示します。\n";
  t += " -C            ZKV の起動オプションに C& を付加します。\n";
  t += " C-            ZKV の起動オプションの C& を抑止します。\n";
  return t;
}

}  // namespace startup
