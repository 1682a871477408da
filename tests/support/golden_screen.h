// Whole screens against checked-in screen files (tests/golden/NAME.screen):
// the text rows, then a row of attribute letters for each, with the
// letters' attributes above them. ZIVIZUZ_UPDATE_GOLDEN=1 writes the files
// instead, so that a change to a screen shows as a diff to review.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "screen_harness.h"

namespace zztest {

// A grid of columns x rows as the file holds it: a column ruler, each row's
// text, then a letter per cell for its look (given as any text; the
// letters' looks head the rows).
std::string goldenGridText(int columns, int rows, const std::function<std::string(int y)>& text,
                           const std::function<std::string(int x, int y)>& look);
// The screen as the file holds it: its attributes are the looks.
std::string goldenScreenText(const ScreenReader& screen);

// Compares the text with tests/golden/<name>.screen, or writes it when
// updating.
void expectGoldenText(const std::string& text, std::string_view name);

// Compares the screen with tests/golden/<name>.screen (adds a failure that
// shows the first line that differs), or writes it when updating.
void expectGoldenScreen(const ScreenReader& screen, std::string_view name);

}  // namespace zztest
