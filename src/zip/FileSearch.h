// Finding the files an added mask names, without changing the process's
// current folder.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "zip/SourceFile.h"

namespace varnock {

struct SearchRequest {
  // The mask as given: an absolute path, or a path relative to `baseFolder`;
  // its last element may hold "*" and "?".
  std::string mask;
  // Resolved base folder (ResolveBaseFolder, or the current folder).
  std::string baseFolder;
  // Attribute filter; hidden files are found only with 0x02. Folders are
  // never found.
  std::uint16_t attributes = 0;
  bool recurse = true;
  // Folders resolved by earlier searches, and kept for later ones: a run of
  // searches in one folder resolves it once.
  std::map<std::string, std::string>* resolvedFolders = nullptr;
  // The facts of the file the mask names exactly, when the caller has just
  // looked at it: taken for that file instead of another look.
  const SourceFacts* known = nullptr;
};

// Calls `found` with the full path and the facts of every regular file that
// matches (the one look at it the search takes), its
// folder resolved as the file system gives it back. Names are visited in
// byte order within a folder. Sub-folders (names not beginning with ".")
// are searched again with the mask's last element when the mask is relative
// or holds wildcards; a folder reached twice through links is searched once.
using FoundFile = std::function<void(const std::string& fullPath, const SourceFacts& facts)>;
void SearchFiles(const SearchRequest& request, const FoundFile& found);

}  // namespace varnock
