/*
 * Builds the filer's help page in steps: an empty frame, then the same frame with its key lines,
 * then that page on screen.
 */
#include "filer/filer_help.h"

namespace filer {

ui::HelpPage filerHelpPage() { return ui::helpFrame(2, 2, 78, 8); }

ui::HelpPage filerHelp() {
  ui::HelpPage page = filerHelpPage();
  page.line(2, 2, " 'S'ｷｰ  ファイル表示順序の変更")
      .line(2, 3, "        [名前順][拡張子順][大きい順][小さい順][新しい順][古い順][ソートなし]")
      .line(2, 5, " 'L'ｷｰ  ドライブの変更メニュー")
      .line(2, 7, " 数字ｷｰ ドライブの直接変更（1→A: 2→B: 3→C: ･･･）");
  return page;
}

void showFilerHelp() { ui::showHelp(filerHelp()); }

}  // namespace filer
