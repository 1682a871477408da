// Whole screens against checked-in screen files (tests/golden/NAME.screen):
// the text rows, then a row of attribute letters for each, with the
// letters' attributes above them. ZIVIZUZ_UPDATE_GOLDEN=1 writes the files
// instead, so that a change to a screen shows as a diff to review.
#pragma once
#include <string>
#include <string_view>

#include "screen_harness.h"

namespace zztest {

// The screen as the file holds it.
std::string goldenScreenText(const ScreenReader& screen);

// Compares the screen with tests/golden/<name>.screen (adds a failure that
// shows the first line that differs), or writes it when updating.
void expectGoldenScreen(const ScreenReader& screen, std::string_view name);

}  // namespace zztest
