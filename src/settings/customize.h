// One settings record inside a program file: found by its tag, searched
// from the end of the file, held as a working copy and written back, with
// the file's date and time kept, in a whole new copy of the file.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos.h"

namespace settings {

// Every caller searches in blocks of this size.
constexpr int32_t SEARCH_WINDOW = 10240;

class Customize {
 public:
  // dos: where the program file is read and replaced. filePath: the
  // program file's host path (host bytes). record: the live record, whose
  // leading text is the tag to look for.
  Customize(platform::Dos& dos, std::string_view filePath, const uint8_t* record, uint16_t recordSize);
  virtual ~Customize() = default;
  Customize(const Customize&) = delete;
  Customize& operator=(const Customize&) = delete;

  // 0 when the record was found and read into the working copy, else -1.
  int find(int32_t window);
  // 0 when the whole working copy is in the file at its position, else -1;
  // also -1, writing nothing, when the tag is no longer at that position.
  int writeBack();
  friend int writeBackTogether(const std::vector<Customize*>& records);

  uint8_t* record() { return copy_.data(); }
  const uint8_t* record() const { return copy_.data(); }
  uint16_t recordSize() const { return size_; }
  int32_t position() const { return position_; }

 private:
  int64_t searchBlocks(int handle, int64_t fileSize, int64_t block);
  bool recordStillThere(int handle);
  static bool copyFile(platform::Dos& dos, int from, int to);
  bool writeInto(int to) const;

  platform::Dos& dos_;
  std::string tag_;
  std::string path_;
  uint16_t size_;
  std::vector<uint8_t> copy_;
  int32_t position_ = -1;
};

// Writes the working copies of records of one program file in one new
// copy of it: 0 when every one is in the file, else -1 with nothing
// changed (also when a record was not found or is no longer where it was).
int writeBackTogether(const std::vector<Customize*>& records);

// Copies the record tagged like `record` from the program file over
// `record`; a record that cannot be found keeps its value. 0 when copied.
int loadRecord(platform::Dos& dos, std::string_view filePath, uint8_t* record, uint16_t recordSize);

}  // namespace settings
