// The executable folder on Windows.
#include <string>

#include "platform/ExeFolder.h"
#include "platform/FolderSeparators.h"
#include "platform/Win32Text.h"

namespace varnock {

const bool kSystemSharesPackageFiles = false;

std::string ExecutableFolder() {
  // Long paths exceed MAX_PATH: grow until the whole name fits.
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return ".\\";
    if (n < buffer.size()) {
      buffer.resize(n);
      break;
    }
    buffer.resize(buffer.size() * 2);
  }
  const std::string path = Utf8From(buffer);
  return path.substr(0, path.find_last_of(kFolderSeparators) + 1);
}

}  // namespace varnock
