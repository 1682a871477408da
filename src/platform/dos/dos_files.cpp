// DOS file handles: open, create, read, write, seek, close, delete, the
// date and time of a file, text lines, and the device information.
#include <algorithm>
#include <cstring>

#include "platform/dos/dos_handle.h"
#include "platform/dos/dos_impl.h"
#include "platform/dos/dos_time.h"

namespace platform {

namespace {

constexpr int FIRST_FILE_HANDLE = 5;
constexpr int MAX_HANDLES = 255;
constexpr size_t BUFFER_SIZE = 16384;
constexpr char END_OF_TEXT = 0x1A;  // Ctrl-Z ends a DOS text file

uint16_t deviceBits(const std::string& name) {
  if (name == "CON") return 0x80D3;  // character device, special, standard input and output
  if (name == "NUL") return 0x8084;
  return 0x80C0;
}

// Puts the read-ahead back: the host offset becomes the logical one.
void dropBuffer(HostServices& host, OpenFile& f) {
  if (!f.bufferValid) return;
  host.seekFile(f.fd, f.bufferStart + int64_t(f.bufferPos), 0);
  f.bufferValid = false;
}

// Keeps the unread bytes and reads more after them; false at end of file.
bool fillBuffer(HostServices& host, OpenFile& f) {
  if (!f.bufferValid) {
    int64_t pos = host.seekFile(f.fd, 0, 1);
    if (pos < 0) return false;
    f.buffer.resize(BUFFER_SIZE);
    f.bufferStart = pos;
    f.bufferPos = f.bufferLength = 0;
    f.bufferValid = true;
  }
  if (f.bufferPos > 0) {
    std::memmove(f.buffer.data(), f.buffer.data() + f.bufferPos, f.bufferLength - f.bufferPos);
    f.bufferStart += int64_t(f.bufferPos);
    f.bufferLength -= f.bufferPos;
    f.bufferPos = 0;
  }
  int64_t n = host.readFile(f.fd, f.buffer.data() + f.bufferLength, f.buffer.size() - f.bufferLength);
  if (n <= 0) return false;
  f.bufferLength += size_t(n);
  return true;
}

bool canRead(const OpenFile& f) { return f.mode != OpenMode::write; }
bool canWrite(const OpenFile& f) { return f.mode != OpenMode::read; }

}  // namespace

OpenFile* Dos::Impl::file(int handle) {
  auto it = files.find(handle);
  return it == files.end() ? nullptr : &it->second;
}

int Dos::Impl::addFile(OpenFile f) {
  for (int h = FIRST_FILE_HANDLE; h < MAX_HANDLES; ++h) {
    if (!files.count(h)) {
      files.emplace(h, std::move(f));
      return h;
    }
  }
  if (f.replacement) f.replacement.reset();
  else if (f.fd >= 0) host.closeFile(f.fd);
  return -DOS_TOO_MANY_FILES;
}

bool Dos::Impl::closeHostFile(OpenFile& f, bool commit) {
  // A time stamp a program set outlives its later writes, as on DOS.
  bool stamped = !f.stampSet || !f.writtenAfterStamp || host.setModificationTime(f.fd, *f.stampSet);
  if (!f.replacement) return host.closeFile(f.fd) && stamped;
  // A stamp that could not be set costs the stamp, not the content.
  bool ok = commit && !f.failed && f.replacement->commit();
  f.replacement.reset();  // closes it; uncommitted, nothing of it stays
  return ok;
}

int Dos::Impl::openDevice(const std::string& name, OpenMode mode) {
  OpenFile f;
  f.mode = mode;
  f.deviceInfo = deviceBits(name);
  f.stream = name == "CON" ? 1 : 0;
  return addFile(std::move(f));
}

std::optional<int> Dos::Impl::resolveUnlessDevice(std::string_view path, OpenMode mode, ResolvedPath& r) {
  ParsedPath p = parse(path);
  std::optional<std::string> device = deviceName(p);
  if (device && p.bareName) return openDevice(*device, mode);
  if (int e = resolve(path, r)) return e;
  if (device) return openDevice(*device, mode);
  return std::nullopt;
}

int Dos::open(std::string_view path, OpenMode mode) {
  Impl& d = *impl_;
  ResolvedPath r;
  if (std::optional<int> done = d.resolveUnlessDevice(path, mode, r)) return *done;
  if (!r.info) return -DOS_FILE_NOT_FOUND;
  if (r.info->isDirectory) return -DOS_ACCESS_DENIED;
  bool write = mode != OpenMode::read;
  if (write) {
    if (int e = d.checkWritable(r.drive)) return e;
    if (!r.info->writable) return -DOS_ACCESS_DENIED;
  }
  int fd = d.openDrives[size_t(r.drive)]->openFile(*r.path, write);
  if (fd < 0) return -DOS_ACCESS_DENIED;
  OpenFile f;
  f.fd = fd;
  f.drive = r.drive;
  f.viaLink = r.info->isSymlink;
  f.mode = mode;
  return d.addFile(std::move(f));
}

int Dos::create(std::string_view path, uint8_t /*attribute*/) {
  Impl& d = *impl_;
  ResolvedPath r;
  if (std::optional<int> done = d.resolveUnlessDevice(path, OpenMode::readWrite, r)) return *done;
  if (int e = d.checkWritable(r.drive)) return e;
  if (r.info && (r.info->isDirectory || !r.info->writable)) return -DOS_ACCESS_DENIED;
  if (!r.path || r.dosName.empty()) return -DOS_PATH_NOT_FOUND;
  // Written whole beside the name and put in its place at close, so a
  // hard link's other names keep the old body. Refused for a name that is
  // no regular file: a link, a pipe, a device.
  std::shared_ptr<HostReplacement> content = d.openDrives[size_t(r.drive)]->createFile(*r.path);
  if (!content) return -DOS_ACCESS_DENIED;
  OpenFile f;
  f.fd = content->fd();
  f.drive = r.drive;
  f.mode = OpenMode::readWrite;
  f.written = true;
  f.replacement = std::move(content);
  f.commitAtClose = true;
  return d.addFile(std::move(f));
}

int32_t Dos::read(int handle, void* buffer, uint32_t count) {
  Impl& d = *impl_;
  OpenFile* f = d.file(handle);
  if (!f) return -DOS_INVALID_HANDLE;
  if (!canRead(*f)) return -DOS_ACCESS_DENIED;
  if (f->fd < 0) return 0;  // devices give no input here
  char* out = static_cast<char*>(buffer);
  uint32_t done = 0;
  if (f->bufferValid) {
    size_t n = std::min<size_t>(count, f->bufferLength - f->bufferPos);
    std::memcpy(out, f->buffer.data() + f->bufferPos, n);
    f->bufferPos += n;
    done = uint32_t(n);
    if (f->bufferPos == f->bufferLength) f->bufferValid = false;  // the host offset is right again
    if (done == count) return int32_t(done);
    dropBuffer(d.host, *f);
  }
  int64_t n = d.host.readFile(f->fd, out + done, count - done);
  if (n < 0) return done ? int32_t(done) : -DOS_ACCESS_DENIED;
  return int32_t(done + uint32_t(n));
}

size_t Dos::readAll(int handle, void* buffer, size_t count) {
  size_t done = 0;
  while (done < count) {
    int32_t n = read(handle, static_cast<char*>(buffer) + done, uint32_t(std::min<size_t>(count - done, INT32_MAX)));
    if (n <= 0) break;
    done += size_t(n);
  }
  return done;
}

bool Dos::writeAll(int handle, const void* buffer, size_t count) {
  return count <= INT32_MAX && write(handle, buffer, uint32_t(count)) == int32_t(count);
}

int32_t Dos::write(int handle, const void* buffer, uint32_t count) {
  Impl& d = *impl_;
  OpenFile* f = d.file(handle);
  if (!f) return -DOS_INVALID_HANDLE;
  if (!canWrite(*f)) return -DOS_ACCESS_DENIED;
  if (f->fd < 0) {
    if (f->stream) d.output(f->stream, std::string_view(static_cast<const char*>(buffer), count));
    return int32_t(count);
  }
  if (int e = d.checkWritable(f->drive)) return e;
  dropBuffer(d.host, *f);
  int64_t n = d.host.writeFile(f->fd, buffer, count);
  // A file cut short (a full disk, a size limit) must not replace anything.
  if (n < int64_t(count)) f->failed = true;
  if (n < 0) return -DOS_ACCESS_DENIED;
  f->written = true;
  if (f->stampSet) f->writtenAfterStamp = true;
  return int32_t(n);
}

int64_t Dos::seek(int handle, int64_t offset, SeekFrom from) {
  Impl& d = *impl_;
  OpenFile* f = d.file(handle);
  if (!f) return -DOS_INVALID_HANDLE;
  if (f->fd < 0) return 0;
  if (from == SeekFrom::end) {
    dropBuffer(d.host, *f);
    int64_t r = d.host.seekFile(f->fd, offset, 2);
    return r < 0 ? -DOS_INVALID_FUNCTION : r;
  }
  int64_t base = 0;
  if (from == SeekFrom::current) {
    base = f->bufferValid ? f->bufferStart + int64_t(f->bufferPos) : d.host.seekFile(f->fd, 0, 1);
  }
  int64_t target = base + offset;
  if (target < 0) return -DOS_INVALID_FUNCTION;
  // A position inside the read-ahead (a remembered line start) costs nothing.
  if (f->bufferValid && target >= f->bufferStart && target <= f->bufferStart + int64_t(f->bufferLength)) {
    f->bufferPos = size_t(target - f->bufferStart);
    return target;
  }
  f->bufferValid = false;
  int64_t r = d.host.seekFile(f->fd, target, 0);
  return r < 0 ? -DOS_INVALID_FUNCTION : r;
}

int Dos::close(int handle) {
  Impl& d = *impl_;
  if (handle >= 0 && handle < FIRST_FILE_HANDLE) return 0;  // the standard devices stay
  OpenFile* f = d.file(handle);
  if (!f) return -DOS_INVALID_HANDLE;
  // A replacement closed here without being committed is given up.
  bool ok = f->fd < 0 || d.closeHostFile(*f, f->commitAtClose) || !f->commitAtClose;
  d.files.erase(handle);
  return ok ? 0 : -DOS_ACCESS_DENIED;
}

int Dos::discard(int handle) {
  Impl& d = *impl_;
  OpenFile* f = d.file(handle);
  if (!f) return -DOS_INVALID_HANDLE;
  f->commitAtClose = false;
  return close(handle);
}

int Dos::remove(std::string_view path) {
  Impl& d = *impl_;
  ResolvedPath r;
  if (int e = d.resolve(path, r)) return e;
  if (!r.info || r.dosName.empty()) return -DOS_FILE_NOT_FOUND;
  if (int e = d.checkWritable(r.drive)) return e;
  if (r.info->isDirectory || !r.info->writable) return -DOS_ACCESS_DENIED;
  return d.openDrives[size_t(r.drive)]->removeFile(*r.path) ? 0 : -DOS_ACCESS_DENIED;
}

int Dos::getFileStamp(int handle, FileStamp& stamp) {
  Impl& d = *impl_;
  OpenFile* f = d.file(handle);
  if (!f) return -DOS_INVALID_HANDLE;
  if (f->fd < 0) return -DOS_INVALID_FUNCTION;
  std::optional<HostFileInfo> info = d.host.fileInfo(f->fd);
  if (!info) return -DOS_ACCESS_DENIED;
  DosDateTime packed = packHostTime(d.host, info->mtimeNanoseconds);
  stamp = FileStamp{packed.date, packed.time, info->mtimeNanoseconds, true, info->ctimeNanoseconds};
  return 0;
}

int Dos::setFileStamp(int handle, const FileStamp& stamp) {
  Impl& d = *impl_;
  OpenFile* f = d.file(handle);
  if (!f) return -DOS_INVALID_HANDLE;
  if (f->fd < 0) return -DOS_INVALID_FUNCTION;
  if (int e = d.checkWritable(f->drive)) return e;
  if (f->viaLink) return -DOS_ACCESS_DENIED;  // never set through a link
  // A stamp read earlier and not changed since brings back the host's
  // full precision; any other is the DOS words in local time.
  DosDateTime words{stamp.date, stamp.time};
  int64_t ns = stamp.hostValid && packHostTime(d.host, stamp.hostNanoseconds) == words
                   ? stamp.hostNanoseconds
                   : d.host.fromLocal(unpackDateTime(words)) * NS;
  if (!d.host.setModificationTime(f->fd, ns)) return -DOS_ACCESS_DENIED;
  f->stampSet = ns;
  f->writtenAfterStamp = false;
  return 0;
}

int Dos::readLine(int handle, std::string& line, size_t limit) {
  Impl& d = *impl_;
  line.clear();
  OpenFile* f = d.file(handle);
  if (!f) return -DOS_INVALID_HANDLE;
  if (!canRead(*f)) return -DOS_ACCESS_DENIED;
  if (f->fd < 0) return 0;
  while (line.size() < limit) {
    if ((!f->bufferValid || f->bufferPos >= f->bufferLength) && !fillBuffer(d.host, *f)) break;
    const char* data = f->buffer.data();
    // Copy the plain run up to the next byte that needs a look.
    size_t end = f->bufferPos + std::min(limit - line.size(), f->bufferLength - f->bufferPos);
    size_t i = f->bufferPos;
    while (i < end && data[i] != '\n' && data[i] != '\r' && data[i] != END_OF_TEXT) ++i;
    line.append(data + f->bufferPos, i - f->bufferPos);
    f->bufferPos = i;
    if (i == end) continue;
    char c = data[i];
    if (c == END_OF_TEXT) break;  // stays there: every later read is at the end
    if (c == '\n') {
      line += '\n';
      ++f->bufferPos;
      break;
    }
    // CR: a following LF makes the pair one LF.
    if (f->bufferPos + 1 >= f->bufferLength) fillBuffer(d.host, *f);
    data = f->buffer.data();
    if (f->bufferPos + 1 < f->bufferLength && data[f->bufferPos + 1] == '\n') {
      f->bufferPos += 2;
      line += '\n';
      break;
    }
    ++f->bufferPos;
    line += '\r';
  }
  return int(line.size());
}

int Dos::deviceInfo(int handle, uint16_t& info) {
  Impl& d = *impl_;
  OpenFile* f = d.file(handle);
  if (!f) return -DOS_INVALID_HANDLE;
  if (f->fd < 0) {
    info = f->deviceInfo;
    return 0;
  }
  // A file: its drive number, and bit 6 while it has not been written.
  info = uint16_t((f->drive < 0 ? 0 : f->drive) | (f->written ? 0 : 0x40));
  return 0;
}

int Dos::deviceInfo(std::string_view name, uint16_t& info) {
  DosHandle file(*this, open(name, OpenMode::read));
  return file.isOpen() ? deviceInfo(file.handle(), info) : file.handle();
}

}  // namespace platform
