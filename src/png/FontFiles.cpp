// Shipped fonts before the system's.
#include "png/FontFiles.h"

#include "platform/ExeFolder.h"
#include "platform/File.h"
#include "platform/Path.h"
#include "png/ModernFace.h"
#include "png/PsfFont.h"

namespace varnock {

std::string ShippedOrSystemFont(const std::string& name, const std::string& systemPath) {
  const std::string shipped = JoinPath(JoinPath(ExecutableFolder(), kFontFolder), name);
  // Where the system shares no packages' files, the shipped path is returned even when it is
  // missing, so an error names the file where it belongs. Elsewhere a missing shipped copy yields
  // systemPath.
  return !kSystemSharesPackageFiles || RegularFileExists(shipped) ? shipped : systemPath;
}

std::string DefaultScreenFontPath() { return ShippedOrSystemFont(LastElement(kScreenFontPath), kScreenFontPath); }

std::string DefaultModernFontPath() { return ShippedOrSystemFont(LastElement(kModernFontPath), kModernFontPath); }

}  // namespace varnock
