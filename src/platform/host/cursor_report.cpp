/*
 * Picks cursor position reports, ESC [ row ; column R, out of a stream of input units and keeps
 * everything else in order. Units that may belong to a report are held back until it completes or
 * a unit breaks the pattern.
 */
#include "platform/host/cursor_report.h"

#include <ncursesw/curses.h>

#include <cstdlib>

namespace platform::host {

namespace {

bool isChar(const InputUnit& u, uint32_t c) { return u.kind == OK && u.code == c; }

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
    if (started_.size() > 2) numbers_ += static_cast<char>(unit.code);
    return false;
  }
  const size_t semicolon = numbers_.find(';');
  // Both numbers need at least one digit, so "ESC [ ; 5 R" is handed back as ordinary input.
  if (isChar(unit, 'R') && semicolon != std::string::npos && semicolon > 0 && semicolon + 1 < numbers_.size()) {
    row_ = std::atoi(numbers_.c_str());
    column_ = std::atoi(numbers_.c_str() + semicolon + 1);
    started_.clear();
    numbers_.clear();
    return true;
  }
  giveBack();
  // With nothing held any more, this call ends at once, and the breaking unit may itself start a
  // report, as the second of two ESCs does.
  return feed(unit);
}

void CursorReportReader::giveBack() {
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
