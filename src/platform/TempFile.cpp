// Temporary files through the file seam.
#include "platform/TempFile.h"

#include "platform/FileLayer.h"

namespace varnock {

TempFile::TempFile(const std::string& prefix, const std::string& folder) {
  std::string made;
  OsError error;
  const FileHandle handle = Files().CreateTemp(folder, prefix, made, error);
  if (!handle.IsOpen()) throw CannotCreateError(made, error);
  path_ = made;
  file_ = File::Adopt(handle, made);
}

TempFile::~TempFile() { Remove(); }

void TempFile::Remove() noexcept {
  if (path_.empty()) return;
  try {
    file_.Close();
  } catch (...) {
    // The file is removed next; a late close error cannot matter any more.
  }
  OsError ignored;
  Files().Remove(path_, ignored);
  path_.clear();
}

}  // namespace varnock
