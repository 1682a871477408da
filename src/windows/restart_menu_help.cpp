// The help page of the restart menu (its HELP key).
#include <string_view>

#include "windows/help_pages.h"
#include "windows/restart_menu.h"

namespace windows {

namespace {

// One line per window row from row 2, at column 3.
constexpr std::string_view HELP_LINES[] = {
    "    数字 0　ドライブ名入力モードに切り替えます",
    "       ESC  確認付きでメニュ－選択画面を中止、または通常入力モードに復帰",
    "       RET  確認なしでカ－ソル位置の拡張子で起動します。（ドライブ",
    "　　　　　　     の位置ではそのドライブの CONFIG.SYS,AUTOEXEC.BAT）",
    " SHIFT+RET  カ－ソル位置の CONFIG,AUTOEXEC でエディタを起動します",
    "       TAB  ↓キ－と同じ",
    "      ↑↓  カ－ソルを上下の項目に移動します",
    "   ROLL UP  カ－ソル位置はそのままに１ペ－ジ分戻ります",
    " ROLL DOWN  カ－ソル位置はそのままに１ペ－ジ分進みます",
    "SHIFT + ↑  カ－ソルを表示ペ－ジの最上行に移動します。すでに最上行",
    "　　　　　　     にあるときには１ペ－ジ戻ります",
    "SHIFT + ↓  カ－ソルを表示ペ－ジの最下行に移動します。すでに最下行",
    "　　　　　　     にあるときには１ペ－ジ進みます",
    "  HOME CLR  １行目のメニュ－項目に移動します",
    "       PF1  確認付きでカ－ソル位置の拡張子で起動します。（ドライブ",
    "　　　　　　     の位置ではそのドライブの CONFIG.SYS,AUTOEXEC.BAT）",
    "       PF2  表示するメニュ－ファイルを切り替えます",
    "       PF5  オプション設定メニューを表示します",
    "       PF6  メニュ－ファイルでエディタを起動します",
    "       PF7  カ－ソル位置の CONFIG,AUTOEXEC でエディタを起動します ",
    "       PF8  子プロセスを起動します（あまり使い道がないかナ）",
    "      PF10　確認なしでメニュ－選択画面を中止します",
};

// Puts up the restart menu's key help: the text lines are placed on a page from a fixed column and
// first row, and the page is then shown. The menu's dispatch calls this for its HELP key and
// afterwards carries on with its key loop.
constexpr int16_t HELP_COLUMN = 3;
// The 22 lines take rows 2 to 23. A line inserted in HELP_LINES pushes the later ones down, so
// check the page's height before adding any.
constexpr int16_t HELP_FIRST_ROW = 2;

}  // namespace

void showRestartMenuHelp() { ui::showHelp(restartMenuHelpPage().column(HELP_COLUMN, HELP_FIRST_ROW, HELP_LINES)); }

}  // namespace windows
