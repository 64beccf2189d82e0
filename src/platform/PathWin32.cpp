// Folders and file facts from the Windows system: W calls, UTF-8 names.
#include <windows.h>

#include <algorithm>
#include <cstdlib>

#include "platform/File.h"
#include "platform/FolderSeparators.h"
#include "platform/Path.h"
#include "platform/Win32Identity.h"
#include "platform/Win32Text.h"

namespace varnock {

const char* const kFolderSeparators = "\\/";
const char kPreferredSeparator = '\\';

size_t RootLength(const std::string& path) {
  const auto separator = [&](size_t i) { return i < path.size() && (path[i] == '\\' || path[i] == '/'); };
  // A share: two separators, the server, one, the share, and the one after.
  if (separator(0) && separator(1)) {
    const size_t server = path.find_first_of(kFolderSeparators, 2);
    if (server == std::string::npos) return path.size();
    const size_t share = path.find_first_of(kFolderSeparators, server + 1);
    return share == std::string::npos ? path.size() : share + 1;
  }
  if (separator(0)) return 1;
  const bool letter = !path.empty() && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
  // "C:name" is relative to the drive's current folder: no root of its own.
  if (letter && path.size() >= 3 && path[1] == ':' && separator(2)) return 3;
  return 0;
}

bool IsDeviceName(const std::string& name) {
  // The system looks only at what comes before the first dot, spaces at
  // its end left off.
  std::string base = name.substr(0, name.find('.'));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  for (char& c : base)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL") return true;
  const std::string port = base.substr(0, 3);
  if (port != "COM" && port != "LPT") return false;
  const std::string number = base.substr(3);
  if (number.size() == 1) return number[0] >= '1' && number[0] <= '9';
  // Superscript one, two and three in UTF-8: the system counts them as digits there.
  return number == "\xC2\xB9" || number == "\xC2\xB2" || number == "\xC2\xB3";
}

namespace {

// The attribute bits an archive keeps of a file's own.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_ARCHIVE;

// The system's answer in a buffer that grows to what it asks for.
template <typename Call>
std::wstring GrowingCall(Call call) {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = call(static_cast<DWORD>(buffer.size()), buffer.data());
    if (n == 0) return {};
    if (n < buffer.size()) {
      buffer.resize(n);
      return buffer;
    }
    buffer.resize(n);
  }
}

std::wstring FullPathW(const std::wstring& path) {
  return GrowingCall([&](DWORD size, wchar_t* out) { return ::GetFullPathNameW(path.c_str(), size, out, nullptr); });
}

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// Where the part of a full path below its root begins: after "C:\", after
// "\\server\share\", after "\\?\C:\".
size_t RootLength(const std::wstring& full) {
  if (full.size() >= 3 && full[1] == L':' && IsSeparator(full[2])) return 3;
  if (full.size() >= 2 && IsSeparator(full[0]) && IsSeparator(full[1])) {
    size_t pos = 2;
    // "\\?\C:\" and "\\.\C:\" name a drive; "\\?\UNC\server\share\" a share.
    if (full.size() >= 4 && (full[2] == L'?' || full[2] == L'.') && IsSeparator(full[3])) {
      if (full.size() >= 7 && full[5] == L':') return 7;
      pos = full.compare(4, 4, L"UNC\\") == 0 ? 8 : 4;
    }
    for (int part = 0; part < 2 && pos < full.size(); ++part) {
      while (pos < full.size() && !IsSeparator(full[pos])) ++pos;
      if (pos < full.size()) ++pos;
    }
    return pos;
  }
  return full.empty() || !IsSeparator(full[0]) ? 0 : 1;
}

FileError FolderError(const std::string& what, const std::string& folder, DWORD error) {
  const OsError failure = OsErrorFromWin32(error);
  return FileError(what + " \"" + folder + "\". " + SystemReason(failure), failure);
}

std::time_t TimeFromFileTime(const FILETIME& time) {
  // 100-nanosecond steps since 1601-01-01, UTC.
  constexpr std::uint64_t kUnixEpoch = 116444736000000000ULL;
  const std::uint64_t ticks = (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  if (ticks < kUnixEpoch) return -static_cast<std::time_t>((kUnixEpoch - ticks) / 10000000ULL);
  return static_cast<std::time_t>((ticks - kUnixEpoch) / 10000000ULL);
}

// The file itself, links followed; a folder opens too. Only its facts are
// read, so no access is asked for and nobody is shut out.
HANDLE OpenForFacts(const std::wstring& path) {
  return ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

}  // namespace

bool SameElement(const std::string& a, const std::string& b) {
  if (a == b) return true;
  const std::wstring wideA = Utf16From(a);
  const std::wstring wideB = Utf16From(b);
  return CompareStringOrdinal(wideA.c_str(), static_cast<int>(wideA.size()), wideB.c_str(),
                              static_cast<int>(wideB.size()), TRUE) == CSTR_EQUAL;
}

std::string CurrentFolder() {
  const std::wstring folder = GrowingCall([](DWORD size, wchar_t* out) { return ::GetCurrentDirectoryW(size, out); });
  return folder.empty() ? "." : Utf8From(folder);
}

void ChangeFolder(const std::string& folder) {
  if (::SetCurrentDirectoryW(Utf16From(folder).c_str()) == 0)
    throw FolderError("Cannot change to folder", folder, ::GetLastError());
}

void MakeFolders(const std::string& folder) {
  const std::wstring full = FullPathW(Utf16From(folder));
  if (full.empty()) throw FolderError("Cannot create folder", folder, ::GetLastError());
  // Each level below the root in turn, the ones there already kept.
  for (size_t pos = RootLength(full); pos <= full.size(); ++pos) {
    if (pos < full.size() && !IsSeparator(full[pos])) continue;
    if (pos == 0 || IsSeparator(full[pos - 1])) continue;
    const std::wstring level = full.substr(0, pos);
    if (::CreateDirectoryW(level.c_str(), nullptr) != 0) continue;
    const DWORD error = ::GetLastError();
    // A level that exists (a drive's root, a share) may answer "access
    // denied" rather than "exists": what it is decides.
    const DWORD attributes = ::GetFileAttributesW(level.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) continue;
    if (error == ERROR_ALREADY_EXISTS) throw FolderError("Cannot create folder", folder, ERROR_DIRECTORY);
    throw FolderError("Cannot create folder", folder, error);
  }
  const DWORD attributes = ::GetFileAttributesW(full.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
    throw FolderError("Cannot create folder", folder, ERROR_DIRECTORY);
}

std::string ResolvePath(const std::string& path) {
  const HANDLE file = OpenForFacts(SystemName(path));
  if (file == INVALID_HANDLE_VALUE) return {};
  std::wstring resolved = GrowingCall([&](DWORD size, wchar_t* out) {
    return ::GetFinalPathNameByHandleW(file, out, size, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  });
  ::CloseHandle(file);
  // The system answers in its long form; a path a person would write is
  // wanted: "\\?\C:\x" is "C:\x" and "\\?\UNC\server\share" is "\\server\share".
  if (resolved.compare(0, 8, L"\\\\?\\UNC\\") == 0)
    resolved = L"\\\\" + resolved.substr(8);
  else if (resolved.compare(0, 4, L"\\\\?\\") == 0)
    resolved = resolved.substr(4);
  if (resolved.empty()) resolved = FullPathW(Utf16From(path));
  return Utf8From(resolved);
}

std::vector<std::string> ListFolder(const std::string& folder) {
  std::vector<std::string> names;
  std::wstring pattern = SystemName(folder.empty() ? "." : folder);
  // "C:" alone is the drive's current folder, not its root.
  if (!IsSeparator(pattern.back()) && pattern.back() != L':') pattern += L'\\';
  pattern += L'*';
  WIN32_FIND_DATAW found{};
  const HANDLE search = ::FindFirstFileW(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = found.cFileName;
    if (name != L"." && name != L"..") names.push_back(Utf8From(name));
  } while (::FindNextFileW(search, &found) != 0);
  ::FindClose(search);
  std::sort(names.begin(), names.end());
  return names;
}

std::size_t LongestNameBytes(const std::string& folder) {
  // The system counts UTF-16 units; a name of that many bytes of UTF-8 has
  // at most that many units, so it always fits. Longer names may fit too
  // (two or three bytes make one unit), but a byte figure cannot say which.
  const std::wstring wide = Utf16From(folder.empty() ? "." : folder);
  std::wstring root(std::max<size_t>(wide.size() + 2, MAX_PATH), L'\0');
  if (::GetVolumePathNameW(wide.c_str(), root.data(), static_cast<DWORD>(root.size())) == 0) return kUsualNameBytes;
  DWORD longest = 0;
  if (::GetVolumeInformationW(root.c_str(), nullptr, 0, nullptr, &longest, nullptr, nullptr, 0) == 0 || longest == 0)
    return kUsualNameBytes;
  return longest;
}

std::optional<PathFacts> FactsOf(const std::string& path) {
  const std::wstring wide = SystemName(path);
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (::GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data) == 0) return std::nullopt;
  DWORD attributes = data.dwFileAttributes;
  FILETIME written = data.ftLastWriteTime;
  std::uint64_t size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  PathFacts facts;
  // The attributes above are a link's own; the file it leads to answers
  // through a handle, with which file it is.
  const HANDLE file = OpenForFacts(wide);
  if (file != INVALID_HANDLE_VALUE) {
    // Small queries of the file itself, not the whole-file one, which asks
    // the volume for its serial too, slowly on some systems.
    FILE_BASIC_INFO basic{};
    FILE_STANDARD_INFO standard{};
    if (::GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic) != 0 &&
        ::GetFileInformationByHandleEx(file, FileStandardInfo, &standard, sizeof standard) != 0) {
      attributes = basic.FileAttributes;
      const auto lastWrite = static_cast<std::uint64_t>(basic.LastWriteTime.QuadPart);
      written = {static_cast<DWORD>(lastWrite), static_cast<DWORD>(lastWrite >> 32)};
      size = static_cast<std::uint64_t>(standard.EndOfFile.QuadPart);
    }
    FileIdentity identity;
    if (IdentityOfHandle(file, identity)) {
      facts.device = identity.device;
      facts.inode = identity.inode;
    }
    ::CloseHandle(file);
  }
  facts.isFolder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  facts.isRegular = !facts.isFolder && (attributes & FILE_ATTRIBUTE_DEVICE) == 0;
  // On a folder the read-only bit marks a customized folder, not one that
  // cannot be written to.
  facts.ownerMayWrite = facts.isFolder || (attributes & FILE_ATTRIBUTE_READONLY) == 0;
  facts.modified = TimeFromFileTime(written);
  facts.size = facts.isFolder ? 0 : size;
  facts.attributes = attributes & kKeptAttributes;
  facts.keepsAttributes = true;
  return facts;
}

std::optional<std::tm> LocalTimeOf(std::time_t when) {
  // The zone's rules are asked for once: the C runtime asks again for every
  // time it converts, which costs a packing of many small files dearly.
  static const std::optional<TIME_ZONE_INFORMATION> zone = [] {
    TIME_ZONE_INFORMATION found{};
    return ::GetTimeZoneInformation(&found) == TIME_ZONE_ID_INVALID ? std::nullopt
                                                                    : std::optional<TIME_ZONE_INFORMATION>(found);
  }();
  constexpr std::int64_t kUnixEpoch = 116444736000000000LL;
  constexpr std::int64_t kTicksPerSecond = 10000000;
  if (when < -kUnixEpoch / kTicksPerSecond || when > (INT64_MAX - kUnixEpoch) / kTicksPerSecond) return std::nullopt;
  const std::uint64_t ticks = static_cast<std::uint64_t>(when * kTicksPerSecond + kUnixEpoch);
  const FILETIME utcTime{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
  SYSTEMTIME utc{};
  SYSTEMTIME local{};
  if (::FileTimeToSystemTime(&utcTime, &utc) == 0) return std::nullopt;
  // The rules of daylight saving time that held on that date, not today's.
  if (::SystemTimeToTzSpecificLocalTime(zone ? &*zone : nullptr, &utc, &local) == 0) return std::nullopt;
  std::tm out{};
  out.tm_year = local.wYear - 1900;
  out.tm_mon = local.wMonth - 1;
  out.tm_mday = local.wDay;
  out.tm_hour = local.wHour;
  out.tm_min = local.wMinute;
  out.tm_sec = local.wSecond;
  out.tm_wday = local.wDayOfWeek;
  return out;
}

}  // namespace varnock
