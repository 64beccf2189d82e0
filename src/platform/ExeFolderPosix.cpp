// The executable folder on POSIX.
#include <unistd.h>

#include <climits>
#include <vector>

#include "platform/ExeFolder.h"

namespace varnock {

const bool kSystemSharesPackageFiles = true;

std::string ExecutableFolder() {
  std::vector<char> buffer(PATH_MAX + 1);
  // readlink writes no terminator, so the string is built from n bytes; the last '/' is kept, so
  // "/opt/v/varnock" gives "/opt/v/".
  const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (n <= 0) return "./";
  std::string path(buffer.data(), static_cast<size_t>(n));
  return path.substr(0, path.rfind('/') + 1);
}

}  // namespace varnock
