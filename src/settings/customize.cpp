#include "settings/customize.h"

#include <algorithm>
#include <cstring>

#include "platform/dos/dos_handle.h"
#include "settings/records.h"

namespace settings {

namespace {

using platform::SeekFrom;

}  // namespace

Customize::Customize(platform::Dos& dos, std::string_view filePath, const uint8_t* record, uint16_t recordSize)
    : dos_(dos), tag_(tagOf(record, recordSize)), path_(filePath), size_(recordSize), copy_(recordSize) {}

int Customize::find(int32_t window) {
  platform::DosHandle file(dos_, dos_.openProgramFile(path_));
  if (!file.isOpen()) return -1;
  const int h = file.handle();
  int64_t fileSize = dos_.seek(h, 0, SeekFrom::end);
  int64_t found = -1;
  if (fileSize >= size_ && !tag_.empty()) {
    int64_t block = window;
    if (fileSize < 65536 && fileSize < block) block = fileSize;
    block = std::max<int64_t>(block, size_);
    found = searchBlocks(h, fileSize, block);
  }
  if (found >= 0 && dos_.seek(h, found, SeekFrom::start) >= 0) {
    dos_.read(h, copy_.data(), size_);  // a short read is not detected
    position_ = static_cast<int32_t>(found);
  } else {
    found = -1;
  }
  return found >= 0 ? 0 : -1;
}

// Searches blocks from the end backwards; each block overlaps the one after
// it by the tag's length, so a tag cut by a block boundary lies whole in
// the earlier block. Returns the offset of the first match in the rearmost
// block holding the tag, or -1.
int64_t Customize::searchBlocks(int handle, int64_t fileSize, int64_t block) {
  const int64_t tagLength = static_cast<int64_t>(tag_.size());
  std::vector<uint8_t> buffer(static_cast<size_t>(block));
  int64_t p = std::max<int64_t>(0, fileSize - block);
  for (;;) {
    if (dos_.seek(handle, p, SeekFrom::start) < 0) return -1;
    int32_t got = dos_.read(handle, buffer.data(), static_cast<uint32_t>(block));
    if (got <= 0) return -1;
    for (int64_t i = 0; i + tagLength <= got; ++i) {
      if (std::memcmp(buffer.data() + i, tag_.data(), tag_.size()) == 0) return p + i;
    }
    if (p == 0) return -1;
    p = p < block ? 0 : p - (block - tagLength);
  }
}

int Customize::writeBack() { return writeBackTogether({this}); }

// A running program file cannot be opened for writing, so the write-back
// builds a whole new copy beside it, with every record in it, and renames
// that over the original once: the file is either the old one or the new
// one, never half written nor with some records new.
int writeBackTogether(const std::vector<Customize*>& records) {
  if (records.empty()) return 0;
  const std::string& path = records.front()->path_;
  for (const Customize* c : records) {
    if (c->position_ < 0 || c->path_ != path) return -1;
  }
  platform::Dos& dos = records.front()->dos_;
  platform::DosHandle from(dos, dos.openProgramFile(path));
  if (!from.isOpen()) return -1;
  platform::FileStamp stamp;
  for (Customize* c : records) {
    if (!c->recordStillThere(from.handle())) return -1;
  }
  if (dos.getFileStamp(from.handle(), stamp) < 0) return -1;
  platform::DosHandle to(dos, dos.createReplacement(path));
  bool ok = to.isOpen() && Customize::copyFile(dos, from.handle(), to.handle());
  for (const Customize* c : records) ok = ok && c->writeInto(to.handle());
  from.close();
  if (!ok) return -1;  // the copy, closed uncommitted, goes with it
  // Best effort: a save that lost only its time stamp is still a save.
  dos.setFileStamp(to.handle(), stamp);
  return dos.commitReplacement(to.release()) >= 0 ? 0 : -1;
}

// The file may have been replaced or cut since find. Another copy of the
// same program has the tag at the same place and is written as usual; a
// file without it there would only be damaged by the record.
bool Customize::recordStillThere(int handle) {
  const int64_t end = dos_.seek(handle, 0, SeekFrom::end);
  if (end < int64_t(position_) + size_ || dos_.seek(handle, position_, SeekFrom::start) != position_) return false;
  std::string found(tag_.size(), '\0');
  const auto length = static_cast<int32_t>(found.size());
  bool same = dos_.read(handle, found.data(), uint32_t(length)) == length && found == tag_;
  return dos_.seek(handle, 0, SeekFrom::start) == 0 && same;
}

bool Customize::copyFile(platform::Dos& dos, int from, int to) {
  std::vector<uint8_t> chunk(64 * 1024);
  for (;;) {
    int32_t got = dos.read(from, chunk.data(), static_cast<uint32_t>(chunk.size()));
    if (got < 0) return false;
    if (got == 0) return true;
    if (!dos.writeAll(to, chunk.data(), static_cast<size_t>(got))) return false;
  }
}

bool Customize::writeInto(int to) const {
  return dos_.seek(to, position_, SeekFrom::start) == position_ && dos_.writeAll(to, copy_.data(), size_);
}

int loadRecord(platform::Dos& dos, std::string_view filePath, uint8_t* record, uint16_t recordSize) {
  Customize c(dos, filePath, record, recordSize);
  if (c.find(SEARCH_WINDOW) != 0) return -1;
  copyRecord(record, c.record(), recordSize);
  return 0;
}

}  // namespace settings
