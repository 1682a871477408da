// The stand-in resident loader's memory: the shared block and its own
// three settings records, in a private anonymous file (memfd) that only
// the program it starts inherits, laid out as a shared image
// (platform/memory/shared_image.h) at 9000:0000 of the real-mode address space.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace loader {

class LoaderImage {
 public:
  // Fills the block with the addresses of copies of the loader's own
  // records; nullptr (and errno set) when the memory cannot be made.
  static std::unique_ptr<LoaderImage> create();
  ~LoaderImage();
  LoaderImage(const LoaderImage&) = delete;
  LoaderImage& operator=(const LoaderImage&) = delete;

  // The descriptor to hand on; close-on-exec, so only a child that clears
  // the flag on purpose keeps it.
  int descriptor() const { return fd_; }
  // "-ZKV_D" and the block's segment:offset in hexadecimal.
  std::string blockArgument() const;

  uint8_t* block() { return data_; }
  uint8_t* settingsRecord();
  // The command field as the program left it (Shift-JIS, at most 79 bytes).
  std::string command() const;
  void clearCommand();

 private:
  LoaderImage(int fd, uint8_t* mapping, size_t length);

  int fd_;
  uint8_t* mapping_;
  size_t length_;
  uint8_t* data_;
};

}  // namespace loader
