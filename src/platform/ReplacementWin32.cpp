// The Windows side of replacing output files: the read-only attribute in
// place of permission bits, links followed to the file they lead to, and
// names compared by volume serial and file index.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/File.h"
#include "platform/Path.h"
#include "platform/ReplacementSystem.h"
#include "platform/Win32Identity.h"
#include "platform/Win32Text.h"

namespace varnock {
namespace {

// Longest file name (one path element), in UTF-16 units, that Windows file
// systems take.
constexpr size_t kLongestName = 255;

bool NameTooLong(const std::string& path) { return Utf16From(LastElement(path)).size() > kLongestName; }

// A name opened for its facts only: no access asked, nobody shut out.
HANDLE OpenForFacts(const std::string& path, DWORD flags) {
  return ::CreateFileW(SystemName(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | flags, nullptr);
}

// A console, a printer port, a pipe: names that reach no file on a volume
// ("NUL", "CON", "\\.\pipe\x"), though the system may answer for their
// attributes as for a file.
bool IsDevice(const std::string& path) {
  const HANDLE handle = OpenForFacts(path, 0);
  if (handle == INVALID_HANDLE_VALUE) return false;
  const bool device = ::GetFileType(handle) != FILE_TYPE_DISK;
  ::CloseHandle(handle);
  return device;
}

// True when another program holds `path` open without letting it be
// deleted: renaming over it fails then, however the file was written.
bool HeldAgainstReplacing(const std::string& path) {
  const HANDLE handle =
      ::CreateFileW(SystemName(path).c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle != INVALID_HANDLE_VALUE) {
    ::CloseHandle(handle);
    return false;
  }
  return ::GetLastError() == ERROR_SHARING_VIOLATION;
}

}  // namespace

OutputFacts InspectOutput(const std::string& path) {
  if (NameTooLong(path)) throw CannotCreateError(path, OsErrorFor(Fault::kNameTooLong));
  OutputFacts facts;
  // A link is followed, so the link stays and its target gets the new
  // content; a name that leads nowhere is itself the one written.
  const std::string resolved = ResolvePath(path);
  facts.target = resolved.empty() ? path : resolved;
  if (NameTooLong(facts.target)) throw CannotCreateError(path, OsErrorFor(Fault::kNameTooLong));
  const std::optional<PathFacts> old = FactsOf(facts.target);
  if (IsDevice(facts.target))
    throw FileError("Cannot create file \"" + path + "\". Not a regular file.", OsErrorFor(Fault::kNotRegular));
  facts.existed = old.has_value();
  if (!facts.existed) return facts;
  if (old->isFolder) throw CannotCreateError(path, OsErrorFor(Fault::kIsFolder));
  if (!old->isRegular)
    throw FileError("Cannot create file \"" + path + "\". Not a regular file.", OsErrorFor(Fault::kNotRegular));
  // A read-only file is not replaced: moving a new file over it would
  // ignore what its attribute says.
  if (!old->ownerMayWrite) throw CannotCreateError(path, OsErrorFor(Fault::kAccessDenied));
  // Said before anything is written: the new content would be made whole
  // and then could not take the name.
  if (HeldAgainstReplacing(facts.target)) throw CannotCreateError(path, OsErrorFromWin32(ERROR_SHARING_VIOLATION));
  facts.mode = 0666;
  return facts;
}

bool StillNamed(const std::string& path, const HandleFacts& held) {
  // The name itself, not what a link there leads to.
  const HANDLE handle = OpenForFacts(path, FILE_FLAG_OPEN_REPARSE_POINT);
  if (handle == INVALID_HANDLE_VALUE) return false;
  FileIdentity now;
  const bool known = IdentityOfHandle(handle, now);
  ::CloseHandle(handle);
  return known && now == held.identity;
}

bool FolderRefusesNewFiles(const OsError& error) {
  return error.fault == Fault::kAccessDenied || error.fault == Fault::kReadOnlyVolume;
}

}  // namespace varnock
