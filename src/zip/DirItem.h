// Archive entries as the component keeps them, and the directory manager
// that holds the committed and working lists while an archive is open.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "zip/Records.h"

namespace varnock {

enum TProcessOperation {
  poAdd,
  poMove,
  poDelete,
  poUpdate,
  poExtract,
  poTest,
  poRename,
  poChangeAttr,
  poChangeComment
};

// One archive entry.
struct TDirItem {
  // The entry's central directory header; the local header repeats its
  // shared fields.
  CentralHeader header;
  // Name inside the archive as written (CP866 bytes, "/" between folders).
  std::string storedName;
  // The same name in UTF-8 for readers that show Unicode (see Utf8NameOf);
  // empty when the stored bytes are plain ASCII.
  std::string utf8Name;
  std::string comment;
  bool toWrite = false;
  std::string password;
  // Full path of the disk file the data come from.
  std::string sourcePath;
  // Its size when it was added: the share of the update's progress it takes.
  std::uint64_t sourceSize = 0;
  int compressionMode = 0;
  TProcessOperation operation = poAdd;
  bool selected = false;
};

using TDirArray = std::vector<TDirItem>;

// Exists only while an archive is open.
struct TDirManager {
  // Entries as they stand in the file, copied at the start of an update.
  TDirArray committed;
  // Entries with the pending changes.
  TDirArray working;
  // The end record last written (zeroed until the first one).
  EndRecord endRecord;
  std::string archiveComment;
  std::uint64_t firstEntryOffset = 0;
  // Working entries by their names with the letters folded as Windows folds
  // them (FoldLetterCase of the UTF-8 name), while an update
  // bracket is open.
  std::unordered_map<std::string, size_t> nameIndex;
};

}  // namespace varnock
