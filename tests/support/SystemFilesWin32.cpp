// The tests' system calls on Windows.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "platform/OsError.h"
#include "support/SystemFiles.h"

namespace varnock::test {
namespace {

// Two calls: the first, with no buffer, returns the length n in wide characters, and the second
// fills a string of that size; empty text returns early.
std::wstring Wide(const std::string& text) {
  if (text.empty()) return {};
  const int n = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
  return out;
}

void SetReadOnly(const std::string& path, bool readOnly) {
  const std::wstring wide = Wide(path);
  const DWORD attributes = ::GetFileAttributesW(wide.c_str());
  // ASSERT leaves this function at once when the file's attributes cannot be read.
  ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES) << path;
  DWORD wanted = readOnly ? (attributes | FILE_ATTRIBUTE_READONLY) : (attributes & ~DWORD{FILE_ATTRIBUTE_READONLY});
  // Clearing read-only from a file with no other attribute leaves zero, which is written as
  // FILE_ATTRIBUTE_NORMAL instead.
  if (wanted == 0) wanted = FILE_ATTRIBUTE_NORMAL;
  EXPECT_TRUE(::SetFileAttributesW(wide.c_str(), wanted)) << path << " error " << ::GetLastError();
}

// Everything a writer could want of the file, so that whoever opens it next
// finds it held whatever it asks.
HANDLE OpenShared(const std::string& path, DWORD share) {
  // OPEN_EXISTING never creates the file; `share` decides which later opens, by any program, still
  // succeed while this handle is open.
  return ::CreateFileW(Wide(path).c_str(), GENERIC_READ | GENERIC_WRITE, share, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

void MakeReadOnly(const std::string& path) { SetReadOnly(path, true); }

void MakeWritable(const std::string& path) { SetReadOnly(path, false); }

std::string ReasonForAFileInThePath() {
  return SystemReason(OsError{Fault::kNotFound, static_cast<std::int32_t>(ERROR_PATH_NOT_FOUND)});
}

void SetEnvironment(const std::string& name, const std::string& value) {
  // Both copies: the system's block, which the program reads, and the C
  // runtime's, which getenv reads.
  EXPECT_TRUE(::SetEnvironmentVariableW(Wide(name).c_str(), value.empty() ? nullptr : Wide(value).c_str())) << name;
  // _wputenv_s with an empty value removes the C runtime's copy, matching the nullptr passed to
  // the system above.
  EXPECT_EQ(::_wputenv_s(Wide(name).c_str(), Wide(value).c_str()), 0) << name;
}

void SetTimeZone(const std::string& zone) {
  SetEnvironment("TZ", zone);
  ::_tzset();
}

void SetModifiedTime(const std::string& path, std::int64_t seconds) {
  // FILE_FLAG_BACKUP_SEMANTICS lets a folder be opened as well as a file; only write-attributes
  // access is asked for.
  const HANDLE file =
      ::CreateFileW(Wide(path).c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
  // 100-nanosecond steps since 1601-01-01 UTC.
  const std::uint64_t ticks = static_cast<std::uint64_t>(seconds + 11644473600LL) * 10000000ULL;
  FILETIME time;
  // For seconds 0, ticks is 116444736000000000; its low and high 32 bits fill the two halves.
  time.dwLowDateTime = static_cast<DWORD>(ticks);
  time.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
  // Creation time is left alone (nullptr); last access and last write both get the new time.
  EXPECT_TRUE(::SetFileTime(file, nullptr, &time, &time)) << path;
  ::CloseHandle(file);
}

// Share mode 0 refuses every other open of the file until this handle closes, which is what
// LockIsFree then sees.
HeldLock::HeldLock(const std::string& path) : handle_(reinterpret_cast<std::intptr_t>(OpenShared(path, 0))) {
  EXPECT_NE(reinterpret_cast<HANDLE>(handle_), INVALID_HANDLE_VALUE) << path << " error " << ::GetLastError();
}

HeldLock::~HeldLock() {
  if (reinterpret_cast<HANDLE>(handle_) != INVALID_HANDLE_VALUE) ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

// An open that fails, as it does while a HeldLock shares nothing, counts as held; otherwise a
// byte-range lock over the whole range is tried without waiting and, when taken, released at once.
bool LockIsFree(const std::string& path) {
  const HANDLE file = OpenShared(path, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
  if (file == INVALID_HANDLE_VALUE) return false;
  OVERLAPPED at{};
  const bool free = ::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &at);
  if (free) ::UnlockFileEx(file, 0, MAXDWORD, MAXDWORD, &at);
  ::CloseHandle(file);
  return free;
}

long PeakMemoryKib() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  if (!::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters)) return -1;
  // Bytes to KiB, rounding down: 10485760 bytes gives 10240.
  return static_cast<long>(counters.PeakWorkingSetSize / 1024);
}

OneCore::OneCore() : saved_{} {
  DWORD_PTR process = 0;
  DWORD_PTR system = 0;
  EXPECT_TRUE(::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system));
  saved_[0] = process;
  // process & (~process + 1) keeps the lowest set bit: mask 0b1100 gives 0b0100, the
  // lowest-numbered allowed core.
  EXPECT_TRUE(::SetProcessAffinityMask(::GetCurrentProcess(), process & (~process + 1)));
}

OneCore::~OneCore() { ::SetProcessAffinityMask(::GetCurrentProcess(), static_cast<DWORD_PTR>(saved_[0])); }

void HideIfDotName(const std::string& path) {
  const size_t slash = path.find_last_of("\\/");
  const size_t start = slash == std::string::npos ? 0 : slash + 1;
  // Looks only at the name after the last '/' or '\\': "d/.cfg" starts at 2 and is hidden, while
  // "d/" has no name and is left alone.
  if (start >= path.size() || path[start] != '.') return;
  const std::wstring name = std::filesystem::u8path(path).wstring();
  const DWORD attributes = ::GetFileAttributesW(name.c_str());
  // Adds hidden to the attributes already set; a file that cannot be found is skipped.
  if (attributes != INVALID_FILE_ATTRIBUTES) ::SetFileAttributesW(name.c_str(), attributes | FILE_ATTRIBUTE_HIDDEN);
}

bool NamesTakeAnyByte() { return false; }

}  // namespace varnock::test
