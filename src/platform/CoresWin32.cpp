// The process's affinity mask, Win32 form.
#include <windows.h>

#include <bit>

#include "platform/Cores.h"

namespace varnock {

size_t UsableCores() {
  DWORD_PTR process = 0;
  DWORD_PTR system = 0;
  if (::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system) != 0) {
    // A failed query or an empty mask falls through to 1, so the result is never zero.
    const int count = std::popcount(static_cast<unsigned long long>(process));
    if (count > 0) return static_cast<size_t>(count);
  }
  return 1;
}

}  // namespace varnock
