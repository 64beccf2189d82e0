// What the archive replacement tests share: names in order, the error
// Open gives for a name.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/File.h"
#include "zip/ZipArchiver.h"

namespace varnock::test {

inline std::vector<std::string> Sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

// The text Open throws for `path`, or "" when it opened.
inline std::string OpenError(const std::string& path) {
  TZipArchiver zip;
  zip.SetFileName(path);
  try {
    zip.Open(kOpenCreate);
  } catch (const FileError& e) {
    return e.what();
  }
  zip.Close();
  return {};
}

}  // namespace varnock::test
