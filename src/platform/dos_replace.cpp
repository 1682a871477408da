// Replacing a file whole: a new copy beside it, renamed over it at the end,
// so that the file is never left half written.
#include <string>

#include "platform/dos_impl.h"

namespace platform {

namespace {

constexpr int REPLACEMENT_TRIES = 100;

// The file a path finally names. Replacing that one keeps a link to it a
// link, instead of turning the link into a changed copy.
std::string finalTarget(HostServices& host, const std::string& hostPath) {
  std::optional<std::string> real = host.realPath(hostPath);
  return real ? *real : hostPath;
}

}  // namespace

int Dos::createReplacement(std::string_view path, std::string& replacement) {
  HostServices& host = impl_->host;
  ResolvedPath r;
  if (int e = impl_->resolve(path, r)) return e;
  if (!r.info || r.info->isDirectory) return -DOS_FILE_NOT_FOUND;
  if (r.drive >= 0) {
    if (int e = impl_->checkWritable(r.drive)) return e;
  }
  std::string target = finalTarget(host, r.hostPath);
  std::string dir = hostParent(target);
  std::optional<HostFileInfo> dirInfo = host.fileInfo(dir);
  if (!r.info->writable || !dirInfo || !dirInfo->writable) return -DOS_ACCESS_DENIED;
  // The replacement is named by a Shift-JIS host path like any other file.
  std::optional<std::string> dirText = host.toShiftJis(dir);
  if (!dirText || host.fromShiftJis(*dirText) != dir) return -DOS_ACCESS_DENIED;
  std::string stem = joinHost(*dirText, ".zivizuz-new-");
  // A name left behind by an earlier failure is never reused.
  for (int n = 0; n < REPLACEMENT_TRIES; ++n) {
    std::string candidate = stem + std::to_string(n);
    if (host.createFileLike(host.fromShiftJis(candidate), target)) {
      replacement = candidate;
      return 0;
    }
  }
  return -DOS_ACCESS_DENIED;
}

int Dos::commitReplacement(std::string_view replacement, std::string_view path) {
  ResolvedPath from, to;
  if (int e = impl_->resolve(replacement, from)) return e;
  if (int e = impl_->resolve(path, to)) return e;
  if (!from.info || to.hostPath.empty()) return -DOS_FILE_NOT_FOUND;
  if (to.drive >= 0) {
    if (int e = impl_->checkWritable(to.drive)) return e;
  }
  if (!impl_->host.renameFile(from.hostPath, finalTarget(impl_->host, to.hostPath))) return -DOS_ACCESS_DENIED;
  return 0;
}

}  // namespace platform
