// The Windows version class that chooses the folder dialog of Save.
#pragma once

#include <string>

namespace varnock {

enum class OsPlatform { Windows9x, WindowsNt, Other, QueryFailed };

struct OsVersionInfo {
  OsPlatform platform = OsPlatform::Other;
  unsigned major = 0;
  unsigned minor = 0;
  std::string servicePack;
};

// 0 Windows 95, 1 Windows 98, 2 Windows 98 SE, 3 ME, 4 NT 4 and earlier,
// 5 Windows 2000, 6 XP; -1 for anything else, a failed query included.
int OsVersionClassFor(const OsVersionInfo& info);

// What the running system reports; this build never runs on Windows 9x or
// NT, so its class is always -1.
OsVersionInfo QueryOsVersion();

}  // namespace varnock
