// Temporary files through the file seam.
#include "platform/TempFile.h"

#include <cerrno>
#include <cstdlib>

#include "platform/FileLayer.h"

namespace varnock {

std::string TempFolder() {
  const char* dir = std::getenv("TMPDIR");
  std::string folder = (dir && *dir) ? dir : "/tmp";
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

TempFile::TempFile(const std::string& prefix, const std::string& folder) {
  std::string base = folder.empty() ? TempFolder() : folder;
  if (base.size() > 1 && base.back() == '/') base.pop_back();
  std::string path = base + "/" + prefix + "XXXXXX";
  const int fd = Files().MakeTemp(path);
  if (fd < 0) throw CannotCreateError(path, errno);
  path_ = path;
  file_ = File::Adopt(fd, path);
}

TempFile::~TempFile() { Remove(); }

void TempFile::Remove() noexcept {
  if (path_.empty()) return;
  try {
    file_.Close();
  } catch (...) {
    // The file is removed next; a late close error cannot matter any more.
  }
  Files().Unlink(path_);
  path_.clear();
}

}  // namespace varnock
