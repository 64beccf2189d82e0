// The settings file's name, the same on every system but for its separators.
#include "platform/ExeFolder.h"

#include "platform/FolderSeparators.h"

namespace varnock {

std::string SettingsPathFor(const std::string& executablePath) {
  const auto slash = executablePath.find_last_of(kFolderSeparators);
  const auto dot = executablePath.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return executablePath + ".ini";
  return executablePath.substr(0, dot) + ".ini";
}

}  // namespace varnock
