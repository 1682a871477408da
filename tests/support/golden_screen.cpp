/*
 * Renders a console grid as plain text and holds it against a file in the source tree.
 * expectGoldenScreen reads the screen through goldenScreenText, which hands goldenGridText one
 * callback for row text and one for cell looks; the finished string goes to expectGoldenText,
 * which writes or compares it. goldenGridText knows nothing but the callbacks, so a grid without a
 * ScreenReader can take the same route.
 */
#include "golden_screen.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace zztest {

namespace {

constexpr std::string_view LETTERS = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// Pads to three places, so 7 gives "  7|" and lines up with the ruler's four leading characters; y
// may have at most three digits, as the padding count is unsigned.
std::string rowNumber(int y) {
  std::string n = std::to_string(y);
  return std::string(3 - n.size(), ' ') + n + "|";
}

std::string ruler(int columns) {
  std::string tens = "   |", ones = "   |";
  for (int x = 1; x <= columns; ++x) {
    tens += x % 10 == 0 ? static_cast<char>('0' + x / 10 % 10) : ' ';
    ones += static_cast<char>('0' + x % 10);
  }
  return tens + "\n" + ones + "\n";
}

std::string goldenPath(std::string_view name) {
  return std::string(ZIVIZUZ_SOURCE_DIR) + "/tests/golden/" + std::string(name) + ".screen";
}

bool updating() {
  const char* v = std::getenv("ZIVIZUZ_UPDATE_GOLDEN");
  return v != nullptr && std::string_view(v) == "1";
}

std::string firstDifference(const std::string& want, const std::string& got) {
  std::istringstream a(want), b(got);
  std::string la, lb;
  for (int line = 1;; ++line) {
    const bool moreA = static_cast<bool>(std::getline(a, la));
    const bool moreB = static_cast<bool>(std::getline(b, lb));
    if (!moreA && !moreB) return "";
    if (!moreA || !moreB || la != lb) {
      return "line " + std::to_string(line) + "\n  file:   " + (moreA ? la : "(end)") +
             "\n  screen: " + (moreB ? lb : "(end)");
    }
  }
}

}  // namespace

std::string goldenGridText(int columns, int rows, const std::function<std::string(int y)>& text,
                           const std::function<std::string(int x, int y)>& look) {
  std::string s = ruler(columns);
  for (int y = 1; y <= rows; ++y) s += rowNumber(y) + text(y) + "|\n";
  // A letter per look, given in order of first use.
  std::map<std::string, char> letters;
  std::string legend, lookRows;
  for (int y = 1; y <= rows; ++y) {
    lookRows += rowNumber(y);
    for (int x = 1; x <= columns; ++x) {
      const std::string key = look(x, y);
      auto [it, added] = letters.try_emplace(key, '?');
      // The size already counts the new entry, so the first look gets LETTERS[0]. From the 63rd
      // look on, cells keep '?' and the legend has no entry for them.
      if (added && letters.size() <= LETTERS.size()) {
        it->second = LETTERS[letters.size() - 1];
        legend += std::string(" ") + it->second + "=" + key;
      }
      lookRows += it->second;
    }
    lookRows += "|\n";
  }
  return s + "attributes:" + legend + "\n" + lookRows;
}

std::string goldenScreenText(const ScreenReader& screen) {
  return goldenGridText(
      platform::ConsoleModel::COLUMNS, screen.model().rows(), [&](int y) { return screen.row(y); },
      [&](int x, int y) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%04X", screen.attribute(x, y));
        return std::string(hex);
      });
}

void expectGoldenScreen(const ScreenReader& screen, std::string_view name) {
  expectGoldenText(goldenScreenText(screen), name);
}

void expectGoldenText(const std::string& got, std::string_view name) {
  const std::string path = goldenPath(name);
  // Binary mode both ways keeps newlines as they are, so the comparison below is byte for byte.
  if (updating()) {
    std::ofstream(path, std::ios::binary) << got;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ADD_FAILURE() << "no screen file " << path << " (ZIVIZUZ_UPDATE_GOLDEN=1 writes it); the screen:\n" << got;
    return;
  }
  std::ostringstream want;
  want << in.rdbuf();
  if (want.str() != got) {
    ADD_FAILURE() << "the screen differs from " << path << " at " << firstDifference(want.str(), got)
                  << "\n(ZIVIZUZ_UPDATE_GOLDEN=1 rewrites it); the screen:\n"
                  << got;
  }
}

}  // namespace zztest
