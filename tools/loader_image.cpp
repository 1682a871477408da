/*
 * Builds the memory a loader shares with the program it starts: a memfd holding a header, then a
 * data area with the block and three settings records. create() makes and maps the file, the
 * constructor fills it, and far pointers in the block lead to the records. The mapping is
 * MAP_SHARED, so command() sees what another process wrote through the same descriptor.
 */
#include "loader_image.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "loader/shared_block.h"
#include "platform/memory/memory.h"
#include "platform/memory/shared_image.h"
#include "settings/records.h"

namespace loader {

namespace {

// Far from the program's own segment and the DOS tables.
constexpr uint16_t SEGMENT = 0x9000;
// Each offset serves both as an index into data_ and as the offset half of a far pointer: ZKV_AT
// is 9000:0180, linear 0x90180.
constexpr uint16_t BLOCK_AT = 0x0000;
constexpr uint16_t SETTINGS_AT = 0x0100;
constexpr uint16_t ZKV_AT = 0x0180;
constexpr uint16_t WMT_AT = 0x0200;
constexpr uint32_t DATA_SIZE = 0x0280;

static_assert(BLOCK_AT + loader::SHARED_BLOCK_SIZE <= SETTINGS_AT);
static_assert(SETTINGS_AT + settings::SETTINGS_RECORD_SIZE <= ZKV_AT);
static_assert(ZKV_AT + settings::TOOL_RECORD_SIZE <= WMT_AT);
static_assert(WMT_AT + settings::TOOL_RECORD_SIZE <= DATA_SIZE);

}  // namespace

std::unique_ptr<LoaderImage> LoaderImage::create() {
  int fd = memfd_create("zivizuz-loader", MFD_CLOEXEC);
  if (fd < 0) return nullptr;
  size_t length = platform::SHARED_IMAGE_HEADER_SIZE + DATA_SIZE;
  // A failed ftruncate skips mmap but takes the same cleanup path; without the resize the file
  // would be empty and touching its pages would raise SIGBUS.
  void* p =
      ftruncate(fd, off_t(length)) == 0 ? mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0) : MAP_FAILED;
  if (p == MAP_FAILED) {
    int e = errno;  // the failure's, not close's
    close(fd);
    errno = e;
    return nullptr;
  }
  return std::unique_ptr<LoaderImage>(new LoaderImage(fd, static_cast<uint8_t*>(p), length));
}

LoaderImage::LoaderImage(int fd, uint8_t* mapping, size_t length)
    : fd_(fd), mapping_(mapping), length_(length), data_(mapping + platform::SHARED_IMAGE_HEADER_SIZE) {
  platform::writeSharedImageHeader(mapping_, {platform::FarPointer{SEGMENT, 0}.linear(), DATA_SIZE});
  std::memset(data_, 0, DATA_SIZE);
  // The records this loader's program file holds are the ones it keeps.
  settings::copyRecord(data_ + SETTINGS_AT, settings::builtinSettingsRecord(), settings::SETTINGS_RECORD_SIZE);
  settings::copyRecord(data_ + ZKV_AT, settings::builtinZkvRecord(), settings::TOOL_RECORD_SIZE);
  settings::copyRecord(data_ + WMT_AT, settings::builtinWmtRecord(), settings::TOOL_RECORD_SIZE);
  uint8_t* b = data_ + BLOCK_AT;
  // Segment:offset pairs, not host addresses, since another process may map the file elsewhere.
  loader::setBlockFar(b, loader::block::ZKV_RECORD, {SEGMENT, ZKV_AT});
  loader::setBlockFar(b, loader::block::WMT_RECORD, {SEGMENT, WMT_AT});
  loader::setBlockFar(b, loader::block::SETTINGS_RECORD, {SEGMENT, SETTINGS_AT});
}

LoaderImage::~LoaderImage() {
  munmap(mapping_, length_);
  close(fd_);
}

// Four hex digits per half, here "-ZKV_D90000000".
std::string LoaderImage::blockArgument() const {
  char text[32];
  std::snprintf(text, sizeof text, "-ZKV_D%04X%04X", unsigned(SEGMENT), unsigned(BLOCK_AT));
  return text;
}

// The copy in the image, not the built-in record it was filled from.
uint8_t* LoaderImage::settingsRecord() { return data_ + SETTINGS_AT; }

std::string LoaderImage::command() const { return settings::fieldText(data_ + BLOCK_AT, loader::block::COMMAND); }

void LoaderImage::clearCommand() { settings::setFieldText(data_ + BLOCK_AT, loader::block::COMMAND, ""); }

}  // namespace loader
