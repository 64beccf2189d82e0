// What the replacement tests share: the refusal text, a write that tells
// its error, the names in a folder.
#pragma once

#include <filesystem>
#include <set>
#include <string>

#include "platform/Replacement.h"
#include "support/TempDir.h"

namespace varnock::test {

inline std::string Refused(const std::string& path, const std::string& reason) {
  return "Cannot create file \"" + path + "\". " + reason;
}

// The text WriteFileAtomically throws for `path`, or "" when it wrote.
inline std::string WriteError(const std::string& path, const std::string& bytes = "new") {
  try {
    WriteFileAtomically(path, bytes);
  } catch (const FileError& e) {
    return e.what();
  }
  return {};
}

inline std::set<std::string> Names(const TempDir& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Folder()))
    names.insert(entry.path().filename().string());
  return names;
}

}  // namespace varnock::test
