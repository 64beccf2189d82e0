// Executable folder and settings file name on POSIX.
#include "platform/ExeFolder.h"

#include <unistd.h>

#include <climits>
#include <vector>

namespace varnock {

std::string ExecutableFolder() {
  std::vector<char> buffer(PATH_MAX + 1);
  const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (n <= 0) return "./";
  std::string path(buffer.data(), static_cast<size_t>(n));
  return path.substr(0, path.rfind('/') + 1);
}

std::string SettingsPathFor(const std::string& executablePath) {
  const auto slash = executablePath.rfind('/');
  const auto dot = executablePath.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return executablePath + ".ini";
  return executablePath.substr(0, dot) + ".ini";
}

}  // namespace varnock
