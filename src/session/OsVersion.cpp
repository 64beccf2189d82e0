// The version class table.
#include "session/OsVersion.h"

namespace varnock {

// Maps a reported platform and version number to the class index of the header's table; any
// combination not matched below gives -1.
int OsVersionClassFor(const OsVersionInfo& info) {
  switch (info.platform) {
    case OsPlatform::Windows9x:
      if (info.major != 4) {
        return -1;
      }
      if (info.minor == 0) {
        return 0;
      }
      if (info.minor == 10) {
        // On 4.10 only the second character of servicePack decides: an 'A' there gives 2, anything
        // else (an empty or one-character string included) gives 1.
        return info.servicePack.size() > 1 && info.servicePack[1] == 'A' ? 2 : 1;
      }
      return info.minor == 90 ? 3 : -1;
    case OsPlatform::WindowsNt:
      // Every NT major of 4 or below is class 4, whatever its minor.
      if (info.major <= 4) {
        return 4;
      }
      if (info.major == 5 && info.minor == 0) {
        return 5;
      }
      if (info.major == 5 && info.minor == 1) {
        return 6;
      }
      return -1;
    case OsPlatform::Other:
    // Both fall out of the switch to the final -1.
    case OsPlatform::QueryFailed: break;
  }
  return -1;
}

OsVersionInfo QueryOsVersion() { return OsVersionInfo{}; }

}  // namespace varnock
