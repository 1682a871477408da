// A DOS file handle that closes itself when its scope ends: for every file
// that is opened and closed in one place, so no path out of it leaves the
// file open.
//
//   platform::DosHandle file(dos, dos.open(path, platform::OpenMode::read));
//   if (!file.isOpen()) return file.handle();  // the error open gave
//   dos.read(file.handle(), buffer, size);
#pragma once
#include <utility>

#include "platform/dos/dos.h"

namespace platform {

class DosHandle {
 public:
  // Takes over what open or create gave: a handle, or a negative error
  // (then there is nothing to close).
  DosHandle(Dos& dos, int handle) : dos_(&dos), handle_(handle) {}
  ~DosHandle() { close(); }
  DosHandle(DosHandle&& other) noexcept : dos_(other.dos_), handle_(std::exchange(other.handle_, -1)) {}
  DosHandle(const DosHandle&) = delete;
  DosHandle& operator=(const DosHandle&) = delete;
  DosHandle& operator=(DosHandle&&) = delete;

  bool isOpen() const { return handle_ >= 0; }
  // The handle while open; the error it was given, or -1 once closed.
  int handle() const { return handle_; }
  // Closes it now: what DOS's close gives, 0 when it was not open.
  int close() { return handle_ < 0 ? 0 : dos_->close(std::exchange(handle_, -1)); }
  // Gives the handle up unclosed, to a call that closes it itself.
  int release() { return std::exchange(handle_, -1); }

 private:
  Dos* dos_;
  int handle_;
};

}  // namespace platform
