// Temporary files: unique, only the owner may open them, removed when the object goes, on
// every path, errors included.
#pragma once

#include <string>

#include "platform/File.h"

namespace varnock {

// The system's temporary folder, without a trailing separator: $TMPDIR,
// else /tmp, on POSIX; the folder GetTempPathW names on Windows.
std::string TempFolder();

class TempFile {
 public:
  // Creates a new file of the system's temporary-file service in `folder`
  // (TempFolder() when empty), its name starting with `prefix`:
  // "<prefix>XXXXXX" on POSIX, "<prefix>XXXX.tmp" on Windows (at most three
  // characters of the prefix count there).
  // Throws FileError (CannotCreateError) when the file cannot be made.
  TempFile(const std::string& prefix, const std::string& folder = {});
  ~TempFile();
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  const std::string& Path() const { return path_; }
  File& Handle() { return file_; }
  // Closes and removes the file now; safe to call twice.
  void Remove() noexcept;

 private:
  std::string path_;
  File file_;
};

}  // namespace varnock
