// What replacing an output file asks of each system: the checks before a
// write and whether a name still leads to a file held open. Included only
// by the Replacement sources of this folder.
#pragma once

#include <cstdint>
#include <string>

#include "platform/FileFacts.h"
#include "platform/OsError.h"

namespace varnock {

struct OutputFacts {
  std::string target;  // links resolved
  bool existed = false;
  std::uint32_t mode = 0;  // POSIX permission bits of the existing file
};

// What an output name stands for, or the refusal to write it (a FileError
// "Cannot create file "<path>". <reason>").
OutputFacts InspectOutput(const std::string& path);
// True while `path` itself (not a link there) names the file whose facts
// are `held`.
bool StillNamed(const std::string& path, const HandleFacts& held);
// True for the failures of a folder that takes no new files, where the file
// itself may still be rewritten.
bool FolderRefusesNewFiles(const OsError& error);

}  // namespace varnock
