/*
 * Builds a listing from two DOS searches, directories first and files second, turning each kept
 * match into an entry with text and colour before it is placed in the list. Both searches go
 * through one Reader, whose id counter and full mark carry over from the first to the second, so
 * the limit covers them together. The finished listing is moved out at the end.
 */
#include "filer/directory_listing.h"

#include <cstdio>
#include <optional>

#include "filer/file_order.h"
#include "platform/dos/dos.h"
#include "ui/screen.h"

namespace filer {
namespace {

// 80 bytes and the terminating null; snprintf cuts anything longer.
constexpr size_t LINE_BYTES = 81;

// A hidden entry shows in blue, whatever it is.
void colour(FileInfo& entry, int16_t normal) {
  entry.setAttributes(entry.isHidden() ? ui::COLOUR_BLUE : normal, ui::STYLE_NORMAL);
}

class Reader {
 public:
  Reader(platform::Dos& dos, base::ElementCompare compare, const std::string& cameFrom)
      : dos_(dos), compare_(compare), cameFrom_(cameFrom) {}

  void directories(const std::string& directory) {
    // The search can also return plain files, hence the attribute test. "." is dropped, while ".."
    // stays as the parent entry.
    search(directory + "*.*", DIRECTORY_MASK, [&](const platform::FindData& found) {
      if (!(found.attribute & platform::ATTR_DIRECTORY) || found.name == ".") return;
      FileInfo* entry = keep(found, describeDirectory);
      // The id is noted, not the position, which later insertions may shift.
      if (entry != nullptr && !cameFrom_.empty() && cameFrom_ == entry->name()) listing_.cameFromId = entry->id;
    });
  }

  void files(const std::string& pattern) {
    search(pattern, FILE_MASK, [&](const platform::FindData& found) {
      if (found.attribute & platform::ATTR_DIRECTORY) return;
      keep(found, describeFile);
    });
  }

  // Comes last: insertion_ was made for the list that now belongs to the caller.
  Listing take() { return std::move(listing_); }

 private:
  template <typename Each>
  void search(const std::string& pattern, uint8_t mask, Each each) {
    platform::FindData found;
    // Any negative result ends the search, and so does a full listing.
    for (int r = dos_.findFirst(pattern, mask, found); r >= 0 && !listing_.leftOut; r = dos_.findNext(found)) {
      each(found);
    }
  }

  // The list is made at the first entry kept; a dropped match uses no id.
  // The entry is placed by the fields its line is made of, so it gets its
  // text and colour first. Null once the listing is full.
  template <typename Describe>
  FileInfo* keep(const platform::FindData& found, Describe describe) {
    // Tested only when a further match arrives, so exactly MAX_LISTED entries do not count as left
    // out.
    if (nextId_ == MAX_LISTED) {
      listing_.leftOut = true;
      return nullptr;
    }
    if (!listing_.entries) {
      listing_.entries = std::make_unique<base::UI_LIST>(compare_);
      insertion_.emplace(*listing_.entries);
    }
    auto* entry = new FileInfo(found, nextId_++);
    describe(*entry);
    insertion_->add(entry);
    return entry;
  }

  platform::Dos& dos_;
  base::ElementCompare compare_;
  const std::string& cameFrom_;
  Listing listing_;
  std::optional<OrderedInsertion> insertion_;
  int16_t nextId_ = 0;
};

}  // namespace

void describeDirectory(FileInfo& entry) {
  char line[LINE_BYTES];
  if (entry.isParentEntry()) {
    // The fixed text takes 17 columns, as do 1 + 8 + 4 + 4 in the other branch, so "< DIR >" lines
    // up.
    std::snprintf(line, sizeof line, " 親 ﾃﾞｨﾚｸﾄﾘ      < DIR >  %s %s  %s", entry.dateText().c_str(),
                  entry.timeText().c_str(), entry.attributeText().c_str());
  } else {
    std::snprintf(line, sizeof line, " %s%s    < DIR >  %s %s  %s", entry.nameText(8).c_str(),
                  entry.extensionText(4).c_str(), entry.dateText().c_str(), entry.timeText().c_str(),
                  entry.attributeText().c_str());
  }
  entry.setText(line);
  colour(entry, ui::COLOUR_CYAN);
}

void describeFile(FileInfo& entry) {
  char line[LINE_BYTES];
  // After the extension come 2 + 8 + 3 columns, matching the 4 + 7 + 2 around "< DIR >", so dates
  // align while the size fits 8 digits.
  std::snprintf(line, sizeof line, " %s%s  %8lld   %s %s  %s", entry.nameText(8).c_str(),
                entry.extensionText(4).c_str(), static_cast<long long>(entry.shownSize()), entry.dateText().c_str(),
                entry.timeText().c_str(), entry.attributeText().c_str());
  entry.setText(line);
  colour(entry, ui::COLOUR_WHITE);
}

Listing loadDirectory(platform::Dos& dos, const std::string& directory, const std::string& pattern,
                      base::ElementCompare compare, const std::string& cameFrom) {
  Reader reader(dos, compare, cameFrom);
  reader.directories(directory);
  reader.files(pattern);
  return reader.take();
}

}  // namespace filer
