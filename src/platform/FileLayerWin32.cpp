// The file seam on Windows, and the system's error codes in the program's
// terms. Names are UTF-8 above the seam and UTF-16 at it; a handle is kept as
// the integer value of its HANDLE (INVALID_HANDLE_VALUE is -1, which is what
// FileHandle calls none).
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <string>

#include "platform/File.h"
#include "platform/FileLayer.h"
#include "platform/TempFile.h"
#include "platform/Win32Identity.h"
#include "platform/Win32Text.h"

namespace varnock {

namespace {

// Not in every SDK's headers: an operation that a folder does not take, and
// the user's disk quota used up.
constexpr DWORD kErrorDirectoryNotSupported = 336;
constexpr DWORD kErrorDiskQuotaExceeded = 1295;
// Calls on one handle move at most this much at a time: the system's counts
// are 32-bit.
constexpr std::size_t kLargestTransfer = std::size_t{1} << 30;
// Every handle lets the others read, write, rename and remove the file: a
// writer's temporary file is held by two handles of its own while it is
// committed by name, and a reader must not stop anyone replacing a file.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// Where the writer's claim lies: a byte far past any content. Windows locks
// are binding on every other handle, the writer's own included, so a claim on
// the content itself would refuse the writer its own writes.
constexpr std::uint64_t kClaimOffset = 0x7FFFFFFF00000000ull;

Fault FaultOf(DWORD code) {
  switch (code) {
    case ERROR_SUCCESS: return Fault::kNone;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_PATHNAME:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME: return Fault::kNotFound;
    case ERROR_DIRECTORY: return Fault::kNotAFolder;
    case kErrorDirectoryNotSupported: return Fault::kIsFolder;
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS: return Fault::kExists;
    case ERROR_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD: return Fault::kAccessDenied;
    case ERROR_WRITE_PROTECT: return Fault::kReadOnlyVolume;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case kErrorDiskQuotaExceeded: return Fault::kNoSpace;
    case ERROR_FILENAME_EXCED_RANGE: return Fault::kNameTooLong;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE: return Fault::kLocked;
    case ERROR_OPERATION_ABORTED: return Fault::kInterrupted;
    case ERROR_FILE_TOO_LARGE: return Fault::kTooLarge;
    case ERROR_INVALID_PARAMETER:
    case ERROR_INVALID_HANDLE:
    case ERROR_NEGATIVE_SEEK: return Fault::kInvalid;
    case ERROR_NOT_SUPPORTED:
    case ERROR_INVALID_FUNCTION:
    case ERROR_CALL_NOT_IMPLEMENTED: return Fault::kUnsupported;
    case ERROR_IO_DEVICE:
    case ERROR_CRC:
    case ERROR_SECTOR_NOT_FOUND:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_GEN_FAILURE:
    case ERROR_NOT_READY: return Fault::kIo;
    default: return Fault::kOther;
  }
}

DWORD CodeOf(Fault fault) {
  switch (fault) {
    case Fault::kNone: return ERROR_SUCCESS;
    case Fault::kNotFound: return ERROR_FILE_NOT_FOUND;
    case Fault::kNotAFolder: return ERROR_DIRECTORY;
    case Fault::kIsFolder: return kErrorDirectoryNotSupported;
    case Fault::kExists: return ERROR_FILE_EXISTS;
    case Fault::kAccessDenied: return ERROR_ACCESS_DENIED;
    case Fault::kReadOnlyVolume: return ERROR_WRITE_PROTECT;
    case Fault::kNoSpace: return ERROR_DISK_FULL;
    case Fault::kNameTooLong: return ERROR_FILENAME_EXCED_RANGE;
    case Fault::kLocked: return ERROR_SHARING_VIOLATION;
    case Fault::kInterrupted: return ERROR_OPERATION_ABORTED;
    case Fault::kNotRegular: return ERROR_NOT_SUPPORTED;
    case Fault::kTooLarge: return ERROR_FILE_TOO_LARGE;
    case Fault::kInvalid: return ERROR_INVALID_PARAMETER;
    case Fault::kUnsupported: return ERROR_NOT_SUPPORTED;
    case Fault::kIo: return ERROR_IO_DEVICE;
    case Fault::kOther: return ERROR_IO_DEVICE;
  }
  return ERROR_IO_DEVICE;
}

// What a fault is called where the system has no text for its code (older
// systems and emulators lack some).
const char* PlainReason(Fault fault) {
  switch (fault) {
    case Fault::kIsFolder: return "Is a directory.";
    case Fault::kTooLarge: return "File too large.";
    case Fault::kNotRegular: return "Not a regular file.";
    default: return "";
  }
}

OsError Failed(OsError& error) {
  error = LastOsError();
  // A failure that left no code behind is still a failure.
  if (!error) error = OsErrorFor(Fault::kOther);
  return error;
}

bool Done(BOOL result, OsError& error) {
  if (result != 0) return true;
  Failed(error);
  return false;
}

HANDLE Native(FileHandle file) { return reinterpret_cast<HANDLE>(file.value); }
FileHandle HandleOf(HANDLE handle) {
  return handle == INVALID_HANDLE_VALUE || handle == nullptr ? FileHandle{}
                                                             : FileHandle{reinterpret_cast<std::intptr_t>(handle)};
}

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// An open that failed: a folder where a file was wanted reads as such, not
// as the "access denied" Windows answers for it; a name whose last element
// holds "*" or "?" is a pattern that matched no file, and reads as a file
// that is not there, not as the bad name Windows answers for it.
FileHandle FailedOpen(const std::wstring& name, OsError& error) {
  Failed(error);
  if (error.code == ERROR_INVALID_NAME) {
    const size_t separator = name.find_last_of(L"\\/");
    if (name.find_first_of(L"*?", separator == std::wstring::npos ? 0 : separator + 1) != std::wstring::npos)
      error = OsErrorFromWin32(ERROR_FILE_NOT_FOUND);
  }
  if (error.fault == Fault::kAccessDenied) {
    const DWORD attributes = ::GetFileAttributesW(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
      error = OsErrorFor(Fault::kIsFolder);
  }
  return FileHandle{};
}

FileHandle Open(const std::wstring& name, DWORD access, DWORD disposition, DWORD flags, OsError& error) {
  const HANDLE handle = ::CreateFileW(name.c_str(), access, kShareAll, nullptr, disposition, flags, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return FailedOpen(name, error);
  return HandleOf(handle);
}

// The six characters that make a sibling's name unique. CREATE_NEW never
// opens what is there already, links included, so they need not be
// unpredictable, only unlikely to meet.
std::uint64_t NextRandom() {
  static std::atomic<std::uint64_t> counter{0};
  LARGE_INTEGER now{};
  ::QueryPerformanceCounter(&now);
  std::uint64_t z = static_cast<std::uint64_t>(now.QuadPart) ^
                    (static_cast<std::uint64_t>(::GetCurrentProcessId()) << 32) ^ ::GetCurrentThreadId() ^
                    (counter.fetch_add(1) * 0x9E3779B97F4A7C15ull);
  // SplitMix64's mixing steps.
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

void FillRandom(std::string& text, size_t from) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::uint64_t bits = NextRandom();
  for (size_t i = from; i < text.size(); ++i) {
    text[i] = kAlphabet[bits % (sizeof kAlphabet - 1)];
    bits /= sizeof kAlphabet - 1;
  }
}

std::int64_t UnixNanoseconds(const FILETIME& time) {
  // 100-nanosecond steps since 1601-01-01, UTC.
  constexpr std::int64_t kUnixEpoch = 116444736000000000LL;
  const std::uint64_t ticks = (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  return static_cast<std::int64_t>(ticks) - kUnixEpoch;
}

bool SizeOf(HANDLE handle, std::uint64_t& size, OsError& error) {
  LARGE_INTEGER value{};
  if (!Done(::GetFileSizeEx(handle, &value), error)) return false;
  size = static_cast<std::uint64_t>(value.QuadPart);
  return true;
}

// The end of the file moved to `length`, the position kept.
bool SetLength(HANDLE handle, std::uint64_t length, OsError& error) {
  if (length > static_cast<std::uint64_t>(INT64_MAX)) {
    error = OsErrorFor(Fault::kTooLarge);
    return false;
  }
  LARGE_INTEGER zero{};
  LARGE_INTEGER position{};
  if (!Done(::SetFilePointerEx(handle, zero, &position, FILE_CURRENT), error)) return false;
  LARGE_INTEGER end{};
  end.QuadPart = static_cast<LONGLONG>(length);
  bool ok = Done(::SetFilePointerEx(handle, end, nullptr, FILE_BEGIN), error) && Done(::SetEndOfFile(handle), error);
  OsError ignored;
  ok = Done(::SetFilePointerEx(handle, position, nullptr, FILE_BEGIN), ok ? error : ignored) && ok;
  return ok;
}

FileLayer& SystemLayer() {
  static FileLayer layer;
  return layer;
}
FileLayer* g_current = nullptr;

}  // namespace

OsError OsErrorFromWin32(DWORD code) { return OsError{FaultOf(code), static_cast<std::int32_t>(code)}; }

OsError LastOsError() { return OsErrorFromWin32(::GetLastError()); }

OsError OsErrorFor(Fault fault) { return OsError{fault, static_cast<std::int32_t>(CodeOf(fault))}; }

std::string SystemReason(const OsError& error) {
  const DWORD code = error.code != 0 ? static_cast<DWORD>(error.code) : CodeOf(error.fault);
  return Win32Reason(code, PlainReason(error.fault));
}

std::string TempFolder() {
  wchar_t buffer[MAX_PATH + 2] = {};
  const DWORD n = ::GetTempPathW(MAX_PATH + 1, buffer);
  std::wstring folder = n > 0 && n <= MAX_PATH + 1 ? std::wstring(buffer, n) : std::wstring(L".");
  // A drive's root keeps its separator: "C:" alone is the drive's current
  // folder.
  while (folder.size() > 1 && IsSeparator(folder.back()) && folder[folder.size() - 2] != L':') folder.pop_back();
  return Utf8From(folder);
}

std::uint32_t NewFileMode() { return 0666; }

FileHandle FileLayer::OpenRead(const std::string& path, OsError& error) {
  return Open(SystemName(path), GENERIC_READ, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, error);
}

FileHandle FileLayer::OpenReadHere(const std::string& path, OsError& error) {
  return Open(SystemName(path), GENERIC_READ, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, error);
}

FileHandle FileLayer::OpenRewrite(const std::string& path, OsError& error) {
  return Open(SystemName(path), GENERIC_WRITE, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, error);
}

FileHandle FileLayer::Create(const std::string& path, std::uint32_t mode, OsError& error) {
  const std::wstring name = SystemName(path);
  DWORD attributes = (mode & 0222) == 0 ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL;
  HANDLE handle =
      ::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr, CREATE_ALWAYS, attributes, nullptr);
  if (handle == INVALID_HANDLE_VALUE && ::GetLastError() == ERROR_ACCESS_DENIED) {
    // Windows refuses to make a hidden or system file empty unless the call
    // names those attributes too; the file keeps them, as it keeps its
    // mode on POSIX.
    const DWORD existing = ::GetFileAttributesW(name.c_str());
    const DWORD kept =
        existing == INVALID_FILE_ATTRIBUTES ? 0 : existing & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    if (kept != 0 && (existing & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) == 0) {
      attributes = (attributes & ~FILE_ATTRIBUTE_NORMAL) | kept;
      handle = ::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr, CREATE_ALWAYS, attributes,
                             nullptr);
    } else {
      ::SetLastError(ERROR_ACCESS_DENIED);
    }
  }
  if (handle == INVALID_HANDLE_VALUE) return FailedOpen(name, error);
  return HandleOf(handle);
}

FileHandle FileLayer::CreateSibling(std::string& pathTemplate, OsError& error) {
  constexpr size_t kRandomLength = 6;
  if (pathTemplate.size() < kRandomLength ||
      pathTemplate.compare(pathTemplate.size() - kRandomLength, kRandomLength, "XXXXXX") != 0) {
    error = OsErrorFor(Fault::kInvalid);
    return FileHandle{};
  }
  std::string candidate = pathTemplate;
  for (int attempt = 0; attempt < 1000; ++attempt) {
    FillRandom(candidate, candidate.size() - kRandomLength);
    const std::wstring name = SystemName(candidate);
    const HANDLE handle = ::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
      pathTemplate = candidate;
      return HandleOf(handle);
    }
    const DWORD code = ::GetLastError();
    // A name taken, or one whose file is being removed (which Windows
    // answers with "access denied" until its last handle closes): another.
    const bool taken = code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS ||
                       (code == ERROR_ACCESS_DENIED && ::GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES);
    if (!taken) {
      ::SetLastError(code);
      return FailedOpen(name, error);
    }
  }
  error = OsErrorFor(Fault::kExists);
  return FileHandle{};
}

FileHandle FileLayer::CreateTemp(const std::string& folder, const std::string& prefix, std::string& made,
                                 OsError& error) {
  const std::string base = folder.empty() ? TempFolder() : folder;
  const bool separated = !base.empty() && (base.back() == '\\' || base.back() == '/');
  // What a failure names: the form of the name the system would have made.
  made = base + (separated ? "" : "\\") + prefix.substr(0, 3) + "XXXX.tmp";
  const std::wstring wideBase = Utf16From(base);
  const std::wstring widePrefix = Utf16From(prefix);
  // The system forms the name from a number of ours, and the file is made
  // in one call that never opens one already there: letting the system pick
  // the number would make the file, and opening it again would cost a
  // second call, for every entry tested.
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const UINT unique = static_cast<UINT>(NextRandom() % 0xFFFF) + 1;
    wchar_t name[MAX_PATH + 1] = {};
    if (::GetTempFileNameW(wideBase.c_str(), widePrefix.c_str(), unique, name) == 0) {
      Failed(error);
      return FileHandle{};
    }
    // One that the cache may keep from the disk: nobody needs it after us.
    const HANDLE handle = ::CreateFileW(name, GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_TEMPORARY, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
      made = Utf8From(name);
      return HandleOf(handle);
    }
    const DWORD code = ::GetLastError();
    if (code != ERROR_FILE_EXISTS && code != ERROR_ALREADY_EXISTS) {
      error = OsErrorFromWin32(code);
      return FileHandle{};
    }
  }
  error = OsErrorFromWin32(ERROR_FILE_EXISTS);
  return FileHandle{};
}

std::int64_t FileLayer::Read(FileHandle file, void* buffer, std::size_t count, OsError& error) {
  DWORD got = 0;
  const DWORD asked = static_cast<DWORD>(std::min(count, kLargestTransfer));
  if (::ReadFile(Native(file), buffer, asked, &got, nullptr) != 0) return got;
  const DWORD code = ::GetLastError();
  // The end of a file or of a pipe whose writer is gone.
  if (code == ERROR_HANDLE_EOF || code == ERROR_BROKEN_PIPE) return 0;
  Failed(error);
  return -1;
}

std::int64_t FileLayer::Write(FileHandle file, const void* buffer, std::size_t count, OsError& error) {
  DWORD put = 0;
  const DWORD asked = static_cast<DWORD>(std::min(count, kLargestTransfer));
  if (::WriteFile(Native(file), buffer, asked, &put, nullptr) != 0) return put;
  Failed(error);
  return -1;
}

std::int64_t FileLayer::Seek(FileHandle file, std::int64_t offset, SeekFrom from, OsError& error) {
  const DWORD method = from == SeekFrom::kStart ? FILE_BEGIN : from == SeekFrom::kEnd ? FILE_END : FILE_CURRENT;
  LARGE_INTEGER distance{};
  distance.QuadPart = offset;
  LARGE_INTEGER position{};
  if (!Done(::SetFilePointerEx(Native(file), distance, &position, method), error)) return -1;
  return position.QuadPart;
}

bool FileLayer::Truncate(FileHandle file, std::uint64_t length, OsError& error) {
  return SetLength(Native(file), length, error);
}

bool FileLayer::Reserve(FileHandle file, std::uint64_t length, OsError& error) {
  // The file is made as long as asked, as posix_fallocate does: a file that
  // is not sparse gets its clusters then, or the call fails with the disk
  // full and the file as it was.
  std::uint64_t size = 0;
  if (!SizeOf(Native(file), size, error)) return false;
  if (length <= size) return true;
  return SetLength(Native(file), length, error);
}

bool FileLayer::Flush(FileHandle file, OsError& error) { return Done(::FlushFileBuffers(Native(file)), error); }

bool FileLayer::Close(FileHandle file, OsError& error) { return Done(::CloseHandle(Native(file)), error); }

bool FileLayer::Inspect(FileHandle file, HandleFacts& facts, OsError& error) {
  const HANDLE handle = Native(file);
  const DWORD type = ::GetFileType(handle);
  if (type == FILE_TYPE_UNKNOWN && ::GetLastError() != NO_ERROR) {
    Failed(error);
    return false;
  }
  facts = HandleFacts{};
  // A console, a pipe or a device: no file on a volume, nothing more to say.
  if (type != FILE_TYPE_DISK) return true;
  // Two small queries of the file itself: the whole-file one would ask the
  // volume for its serial as well, slowly on some systems, for every file.
  FILE_BASIC_INFO basic{};
  FILE_STANDARD_INFO standard{};
  if (!Done(::GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic), error) ||
      !Done(::GetFileInformationByHandleEx(handle, FileStandardInfo, &standard, sizeof standard), error))
    return false;
  const DWORD attributes = basic.FileAttributes;
  facts.isFolder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || standard.Directory != 0;
  facts.isRegular = !facts.isFolder && (attributes & FILE_ATTRIBUTE_DEVICE) == 0;
  if (facts.isRegular && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    // A link opened as itself is no regular file; a file that only keeps
    // other reparse data (a placeholder, a deduplicated file) is one.
    FILE_ATTRIBUTE_TAG_INFO tag{};
    if (::GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof tag) != 0 &&
        IsReparseTagNameSurrogate(tag.ReparseTag))
      facts.isRegular = false;
  }
  FILETIME lastWrite{static_cast<DWORD>(basic.LastWriteTime.QuadPart),
                     static_cast<DWORD>(static_cast<std::uint64_t>(basic.LastWriteTime.QuadPart) >> 32)};
  const std::int64_t written = UnixNanoseconds(lastWrite);
  constexpr std::int64_t kBillion = 1000000000;
  std::int64_t seconds = written / 10000000;
  std::int64_t rest = written % 10000000;
  if (rest < 0) {
    --seconds;
    rest += 10000000;
  }
  facts.stamp = {static_cast<std::uint64_t>(standard.EndOfFile.QuadPart), seconds, rest * 100 % kBillion};
  if (!IdentityOfHandle(handle, facts.identity)) facts.identity = {};
  facts.links = standard.NumberOfLinks;
  return true;
}

bool FileLayer::Lock(FileHandle file, bool wait, OsError& error) {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(kClaimOffset & 0xFFFFFFFFu);
  at.OffsetHigh = static_cast<DWORD>(kClaimOffset >> 32);
  const DWORD flags = LOCKFILE_EXCLUSIVE_LOCK | (wait ? 0 : LOCKFILE_FAIL_IMMEDIATELY);
  if (::LockFileEx(Native(file), flags, 0, 1, 0, &at) != 0) return true;
  Failed(error);
  return false;
}

bool FileLayer::SetMode(FileHandle file, std::uint32_t mode, OsError& error) {
  const HANDLE handle = Native(file);
  BY_HANDLE_FILE_INFORMATION info{};
  if (!Done(::GetFileInformationByHandle(handle, &info), error)) return false;
  DWORD attributes = info.dwFileAttributes & ~FILE_ATTRIBUTE_NORMAL;
  if ((mode & 0222) == 0)
    attributes |= FILE_ATTRIBUTE_READONLY;
  else
    attributes &= ~FILE_ATTRIBUTE_READONLY;
  if (attributes == (info.dwFileAttributes & ~FILE_ATTRIBUTE_NORMAL)) return true;
  FILE_BASIC_INFO basic{};  // times of 0 stay as they are
  basic.FileAttributes = attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
  if (::SetFileInformationByHandle(handle, FileBasicInfo, &basic, sizeof basic) != 0) return true;
  if (::GetLastError() != ERROR_ACCESS_DENIED) {
    Failed(error);
    return false;
  }
  // A handle opened only to read may not change attributes; a second one
  // to the same file, asking for just that, may.
  const HANDLE writer = ::ReOpenFile(handle, FILE_WRITE_ATTRIBUTES, kShareAll, 0);
  if (writer == INVALID_HANDLE_VALUE) {
    Failed(error);
    return false;
  }
  const bool done = Done(::SetFileInformationByHandle(writer, FileBasicInfo, &basic, sizeof basic), error);
  ::CloseHandle(writer);
  return done;
}

bool FileLayer::Commit(const std::string& from, const std::string& to, OsError& error) {
  const std::wstring target = SystemName(to);
  if (::MoveFileExW(SystemName(from).c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0)
    return true;
  Failed(error);
  // The system says "access denied" for a target another program holds
  // open; the user is better told that it is held.
  if (error.fault == Fault::kAccessDenied) {
    const HANDLE held = ::CreateFileW(target.c_str(), DELETE, kShareAll, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (held != INVALID_HANDLE_VALUE)
      ::CloseHandle(held);
    else if (::GetLastError() == ERROR_SHARING_VIOLATION)
      error = OsErrorFromWin32(ERROR_SHARING_VIOLATION);
  }
  return false;
}

bool FileLayer::CommitIfAbsent(const std::string& from, const std::string& to, OsError& error) {
  return Done(::MoveFileExW(SystemName(from).c_str(), SystemName(to).c_str(), MOVEFILE_WRITE_THROUGH), error);
}

bool FileLayer::Remove(const std::string& path, OsError& error) {
  const std::wstring name = SystemName(path);
  if (::DeleteFileW(name.c_str()) != 0) return true;
  const OsError first = LastOsError();
  // POSIX removes a file that may not be written; Windows wants its
  // read-only attribute taken away first, and put back if that did not help.
  const DWORD attributes = ::GetFileAttributesW(name.c_str());
  if (first.fault == Fault::kAccessDenied && attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) == FILE_ATTRIBUTE_READONLY &&
      ::SetFileAttributesW(name.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY) != 0) {
    if (::DeleteFileW(name.c_str()) != 0) return true;
    Failed(error);
    ::SetFileAttributesW(name.c_str(), attributes);
    return false;
  }
  error = first ? first : OsErrorFor(Fault::kOther);
  return false;
}

std::string CurrentNameOf(FileHandle file) {
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetFinalPathNameByHandleW(Native(file), name.data(), static_cast<DWORD>(name.size()),
                                                FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (n == 0) return {};
    if (n < name.size()) {
      name.resize(n);
      break;
    }
    name.resize(n);
  }
  // The long form "\\?\C:\x" is the "C:\x" a person would write.
  if (name.compare(0, 8, L"\\\\?\\UNC\\") == 0)
    name = L"\\\\" + name.substr(8);
  else if (name.compare(0, 4, L"\\\\?\\") == 0)
    name = name.substr(4);
  return Utf8From(name);
}

FileLayer& Files() { return g_current ? *g_current : SystemLayer(); }

ScopedFileLayer::ScopedFileLayer(FileLayer& layer) : previous_(g_current) { g_current = &layer; }
ScopedFileLayer::~ScopedFileLayer() { g_current = previous_; }

}  // namespace varnock
