/*
 * Matches a report one unit at a time: started_ holds the units of a possible report from its ESC
 * on, and units that break the pattern end up in others_. A caller feeds until feed returns true,
 * then reads row and column.
 */
#include "platform/host/cursor_report.h"

#include <ncursesw/curses.h>

#include <charconv>
#include <optional>
#include <string_view>

namespace platform::host {

namespace {

bool isChar(const InputUnit& u, uint32_t c) { return u.kind == OK && u.code == c; }

// A row or column of a report: decimal digits that fit an int.
std::optional<int> reportNumber(std::string_view digits) {
  int n = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  // An empty part fails here too, so ESC [ ; 5 R is no report.
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return n;
}

}  // namespace

bool CursorReportReader::feed(const InputUnit& unit) {
  if (started_.empty()) {
    if (isChar(unit, 0x1B)) started_.push_back(unit);
    else others_.push_back(unit);
    return false;
  }
  const bool digit = unit.kind == OK && unit.code >= '0' && unit.code <= '9';
  if (started_.size() == 1 ? isChar(unit, '[')
                           : digit || (isChar(unit, ';') && numbers_.find(';') == std::string::npos)) {
    started_.push_back(unit);
    // Skips ESC and [, so ESC [ 12;40 leaves "12;40" here.
    if (started_.size() > 2) numbers_ += static_cast<char>(unit.code);
    return false;
  }
  const size_t semicolon = numbers_.find(';');
  const std::string_view numbers = numbers_;
  const auto row = semicolon != std::string::npos ? reportNumber(numbers.substr(0, semicolon)) : std::nullopt;
  const auto column = semicolon != std::string::npos ? reportNumber(numbers.substr(semicolon + 1)) : std::nullopt;
  // A number too long for an int is no report: it is given back as typed.
  if (isChar(unit, 'R') && row && column) {
    row_ = *row;
    column_ = *column;
    started_.clear();
    numbers_.clear();
    return true;
  }
  giveBack();
  // The breaking unit may be the ESC of a real report; started_ is now empty, so this recurses
  // only once.
  return feed(unit);
}

void CursorReportReader::giveBack() {
  // Appending keeps the typed order, since others_ gains nothing while started_ is filled.
  others_.insert(others_.end(), started_.begin(), started_.end());
  started_.clear();
  numbers_.clear();
}

std::vector<InputUnit> CursorReportReader::takeOthers() {
  giveBack();
  std::vector<InputUnit> r;
  r.swap(others_);
  return r;
}

}  // namespace platform::host
