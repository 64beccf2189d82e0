// The one check every file name built from the record passes before a file
// is written under it.
#pragma once

#include <string>

#include "output/Dialogs.h"

namespace varnock {

// The name as the file system sees it: Windows-1251 bytes of the record
// turned into the UTF-8 of POSIX names.
std::string FileSystemName(const std::string& recordBytes);

// True when `recordBytes` is a plain file name. Otherwise shows the "Error"
// box "Can't create file "<name>": a file name may not hold "/" or "\"."
// and returns false: a name out of the record must never reach another
// folder than the one the user chose.
bool AcceptFileName(Dialogs& dialogs, const std::string& recordBytes);

}  // namespace varnock
