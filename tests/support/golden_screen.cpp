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

std::string rowNumber(int y) {
  std::string n = std::to_string(y);
  return std::string(3 - n.size(), ' ') + n + "|";
}

// The attribute rows: a letter per cell, given in order of first use.
std::string attributeRows(const ScreenReader& screen) {
  std::map<uint16_t, char> letters;
  std::string legend, rows;
  const int height = screen.model().rows();
  for (int y = 1; y <= height; ++y) {
    rows += rowNumber(y);
    for (int x = 1; x <= platform::ConsoleModel::COLUMNS; ++x) {
      const uint16_t a = screen.attribute(x, y);
      auto [it, added] = letters.try_emplace(a, '?');
      if (added && letters.size() <= LETTERS.size()) {
        it->second = LETTERS[letters.size() - 1];
        char hex[8];
        std::snprintf(hex, sizeof hex, "%04X", a);
        legend += std::string(" ") + it->second + "=" + hex;
      }
      rows += it->second;
    }
    rows += "|\n";
  }
  return "attributes:" + legend + "\n" + rows;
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
      return "line " + std::to_string(line) + "\n  file:   " + (moreA ? la : "(end)") + "\n  screen: " +
             (moreB ? lb : "(end)");
    }
  }
}

}  // namespace

std::string goldenScreenText(const ScreenReader& screen) { return screen.dump() + attributeRows(screen); }

void expectGoldenScreen(const ScreenReader& screen, std::string_view name) {
  const std::string path = goldenPath(name);
  const std::string got = goldenScreenText(screen);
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
