/*
 * Splits a DOS find record into fixed name and extension fields, once, in the constructor, and
 * turns the stored values into the column texts of a list line. The text methods only read, so
 * they can be called in any order.
 */
#include "filer/file_info.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "ui/fit_text.h"

namespace filer {
namespace {

constexpr int16_t MAX_TEXT = 40;
constexpr size_t STAMP_TEXT = 8;
constexpr size_t NAME_BYTES = 8;       // the name of the 8.3 form
constexpr size_t EXTENSION_BYTES = 4;  // the dot and three
constexpr size_t WHOLE_BYTES = 12;

// DOS gives 8.3 names only; the bound just keeps a longer one in its field.
std::string_view atMost(std::string_view s, size_t max) { return s.substr(0, std::min(s.size(), max)); }

std::string fieldText(const char* field, int16_t w) {
  if (w == -1) w = static_cast<int16_t>(std::strlen(field));
  return ui::fitText(std::min(w, MAX_TEXT), field);
}

// The numbers passed in have at most two digits each, so with two separators the text is eight
// characters long; the zero at index 8 holds it to that.
std::string stampText(const char* format, int a, int b, int c) {
  char buffer[MAX_TEXT + 1];
  std::snprintf(buffer, sizeof buffer, format, a, b, c);
  buffer[STAMP_TEXT] = '\0';
  return buffer;
}

constexpr int64_t SIZE_COLUMN_MAX = 99999999;  // eight digits

}  // namespace

FileInfo::FileInfo(const platform::FindData& entry, int16_t id_)
    : MenuItem(ENTRY_COLUMN, 0, nullptr, id_, ENTRY_WIDTH),
      size(static_cast<int64_t>(std::min<uint64_t>(entry.hostSize, INT64_MAX))),
      attributes(static_cast<int8_t>(entry.attribute)), date(entry.date), time(entry.time) {
  std::string_view n = entry.name;
  if (isDirectory()) {
    // A directory name stays in one piece: "LONGNAME.EXT" fills bytes 0 to 11 and crosses into the
    // extension field at byte 9. At most 12 of the 14 zeroed bytes are written, so the text stays
    // terminated.
    std::string_view whole = atMost(n, WHOLE_BYTES);
    std::copy(whole.begin(), whole.end(), fields_.begin());
    return;
  }
  // "README.TXT" gives "README" and ".TXT", dot included; "A.TAR.GZ" keeps only ".TAR". A space
  // met before any dot ends the name and leaves the extension empty.
  size_t stop = n.find_first_of(". ");
  std::string_view base = atMost(n.substr(0, stop), NAME_BYTES);
  std::copy(base.begin(), base.end(), fields_.begin());
  if (stop == std::string_view::npos || n[stop] != '.') return;
  std::string_view rest = n.substr(stop);
  std::string_view ext = atMost(rest.substr(0, rest.find(' ')), EXTENSION_BYTES);
  std::copy(ext.begin(), ext.end(), fields_.begin() + NAME_FIELD);
}

std::string FileInfo::nameText(int16_t w) const { return fieldText(name(), w); }

std::string FileInfo::extensionText(int16_t w) const { return fieldText(extension(), w); }

// For example 23663 is 46 * 512 + 3 * 32 + 15: (46 + 80) % 100 is 26, so the text is "26-03-15".
std::string FileInfo::dateText() const {
  // Two digits of the year, so that from 2000 on the day stays whole.
  return stampText("%02d-%02d-%02d", (date / 512 + 80) % 100, (date / 32) & 15, date & 31);
}

int64_t FileInfo::shownSize() const { return std::clamp<int64_t>(size, 0, SIZE_COLUMN_MAX); }

std::string FileInfo::timeText() const {
  return stampText("%02d:%02d.%02d", time / 2048, (time / 32) & 63, (time & 31) * 2);
}

std::string FileInfo::attributeText() const {
  struct Letter {
    char c;
    int16_t bit;
  };
  static constexpr Letter LETTERS[] = {{'R', platform::ATTR_READ_ONLY}, {'H', platform::ATTR_HIDDEN},
                                       {'S', platform::ATTR_SYSTEM},    {'L', platform::ATTR_VOLUME},
                                       {'A', platform::ATTR_ARCHIVE},   {'D', platform::ATTR_DIRECTORY}};
  std::string text;
  // A hidden directory reads "-H---D".
  for (const Letter& l : LETTERS) text += (attributes & l.bit) ? l.c : '-';
  return text;
}

// Only a directory can match, since a file's name field ends before its first dot.
bool FileInfo::isParentEntry() const { return std::strcmp(name(), "..") == 0; }

}  // namespace filer
