// What the tests ask of the system beyond std::filesystem, with one source
// for POSIX and one for Windows (chosen by CMake), so that a test reads the
// same on both: a read-only file, a file another program holds, an
// environment variable, a modification time, the cores a test runs on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/CodePage.h"

namespace varnock::test {

// Takes away the owner's right to write (mode 0444; the read-only
// attribute on Windows), or gives it back (0644; the attribute cleared).
// A failure is a test failure.
void MakeReadOnly(const std::string& path);
void MakeWritable(const std::string& path);

// The system's reason when a file stands where a path needs a folder
// ("Not a directory." on POSIX; Windows reports the path not found).
std::string ReasonForAFileInThePath();

// Sets (or, with `value` empty, removes) a variable of this process's
// environment, as the program's own calls see it.
void SetEnvironment(const std::string& name, const std::string& value);

// Variables of this process's environment set for one scope (an empty
// value removes one) and put back as they were when it ends.
class ScopedEnvironment {
 public:
  explicit ScopedEnvironment(const std::vector<std::pair<std::string, std::string>>& values) {
    for (const auto& [name, value] : values) {
      const char* before = std::getenv(name.c_str());
      saved_.emplace_back(name, before == nullptr ? std::string() : std::string(before));
      SetEnvironment(name, value);
    }
  }
  ~ScopedEnvironment() {
    for (const auto& [name, value] : saved_) SetEnvironment(name, value);
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  std::vector<std::pair<std::string, std::string>> saved_;
};

// Sets TZ and has the C library read it again, for the local times of
// the dates written.
void SetTimeZone(const std::string& zone);

// Gives the file the modification time `seconds` after 1970-01-01 UTC.
void SetModifiedTime(const std::string& path, std::int64_t seconds);

// Holds `path` as another program would while it writes the file: an
// exclusive advisory lock on POSIX, a handle that shares nothing on
// Windows. Released when the object goes.
class HeldLock {
 public:
  explicit HeldLock(const std::string& path);
  ~HeldLock();
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;

 private:
  std::intptr_t handle_;
};

// Gives a file whose name starts with "." the hidden attribute where the
// system keeps one (Windows), so that the tests' ".name" files are hidden on
// every system, as such names are by the POSIX convention; nothing on POSIX.
void HideIfDotName(const std::string& path);

// True in the Windows build: for tables whose cases come out one way on
// Windows and another elsewhere.
#ifdef _WIN32
inline constexpr bool kWindowsBuild = true;
#else
inline constexpr bool kWindowsBuild = false;
#endif

// True where a file name may hold any byte (POSIX); false where names are
// UTF-16 and a byte that is not UTF-8 cannot stand in one (Windows).
bool NamesTakeAnyByte();

// The cases whose `file` this system's names can hold: one with a byte that
// is no part of UTF-8 only where names take any byte.
template <typename Case, std::size_t N>
std::vector<Case> CasesNamesHold(const Case (&all)[N]) {
  std::vector<Case> kept;
  for (const Case& c : all)
    if (NamesTakeAnyByte() || IsUtf8(c.file)) kept.push_back(c);
  return kept;
}

// True when nobody holds `path` as HeldLock or a writer of the program
// does (false when it cannot be opened).
bool LockIsFree(const std::string& path);

// The most memory this process has had resident so far, in KiB; -1 when
// the system does not tell.
long PeakMemoryKib();

// Runs this process's threads, and the ones it starts, on one core while
// the object lives.
class OneCore {
 public:
  OneCore();
  ~OneCore();
  OneCore(const OneCore&) = delete;
  OneCore& operator=(const OneCore&) = delete;

 private:
  std::uint64_t saved_[16];
};

}  // namespace varnock::test
