// Temporary files: unique, mode 0600, removed when the object goes, on
// every path, errors included.
#pragma once

#include <string>

#include "platform/File.h"

namespace varnock {

// The system's temporary folder: $TMPDIR, else /tmp (no trailing slash).
std::string TempFolder();

class TempFile {
 public:
  // Creates "<folder>/<prefix>XXXXXX"; an empty folder means TempFolder().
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
