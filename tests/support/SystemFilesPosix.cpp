// The tests' system calls on POSIX.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>

#include "platform/OsError.h"
#include "support/SystemFiles.h"

namespace varnock::test {

// chmod replaces the whole mode, not only the owner's write bit.
void MakeReadOnly(const std::string& path) { EXPECT_EQ(::chmod(path.c_str(), 0444), 0) << path; }

void MakeWritable(const std::string& path) { EXPECT_EQ(::chmod(path.c_str(), 0644), 0) << path; }

std::string ReasonForAFileInThePath() { return SystemReason(Fault::kNotAFolder); }

// An empty value removes the variable; setenv's last argument 1 replaces one already set.
void SetEnvironment(const std::string& name, const std::string& value) {
  if (value.empty())
    EXPECT_EQ(::unsetenv(name.c_str()), 0) << name;
  else
    EXPECT_EQ(::setenv(name.c_str(), value.c_str(), 1), 0) << name;
}

// tzset makes the C library read TZ again, so local-time conversions after this call use the new
// zone.
void SetTimeZone(const std::string& zone) {
  SetEnvironment("TZ", zone);
  ::tzset();
}

void SetModifiedTime(const std::string& path, std::int64_t seconds) {
  // Access and modification times both become `seconds`, with zero microseconds.
  struct timeval times[2] = {{static_cast<time_t>(seconds), 0}, {static_cast<time_t>(seconds), 0}};
  EXPECT_EQ(::utimes(path.c_str(), times), 0) << path;
}

// flock locks belong to the open file description, so LockIsFree's own open of the file meets this
// lock even inside one process; LOCK_NB makes a held lock fail at once instead of waiting.
HeldLock::HeldLock(const std::string& path) : handle_(::open(path.c_str(), O_RDONLY)) {
  EXPECT_GE(handle_, 0) << path;
  EXPECT_EQ(::flock(static_cast<int>(handle_), LOCK_EX | LOCK_NB), 0) << path;
}

HeldLock::~HeldLock() {
  // Closing the descriptor releases the lock.
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

bool LockIsFree(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  // Success means this call took the lock itself; closing the descriptor just below gives it back.
  const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  ::close(fd);
  return free;
}

long PeakMemoryKib() {
  std::ifstream status("/proc/self/status");
  // A line such as "VmHWM:   2048 kB" gives 2048, since stol skips the leading spaces and stops at
  // the space before kB; no such line, or no /proc, gives -1.
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

// saved_ holds 128 bytes, so the whole cpu_set_t is copied in and out.
static_assert(sizeof(cpu_set_t) <= sizeof(std::uint64_t[16]));

OneCore::OneCore() {
  cpu_set_t all;
  CPU_ZERO(&all);
  EXPECT_EQ(::sched_getaffinity(0, sizeof all, &all), 0);
  std::memcpy(saved_, &all, sizeof all);
  cpu_set_t one;
  CPU_ZERO(&one);
  // Keeps only the lowest-numbered core the thread may use; pid 0 means the calling thread, and
  // threads it starts later inherit its mask.
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    if (CPU_ISSET(cpu, &all)) {
      CPU_SET(cpu, &one);
      break;
    }
  EXPECT_EQ(::sched_setaffinity(0, sizeof one, &one), 0);
}

OneCore::~OneCore() {
  cpu_set_t all;
  std::memcpy(&all, saved_, sizeof all);
  ::sched_setaffinity(0, sizeof all, &all);
}

void HideIfDotName(const std::string&) {}

bool NamesTakeAnyByte() { return true; }

}  // namespace varnock::test
