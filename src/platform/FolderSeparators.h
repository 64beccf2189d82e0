// The characters that end a folder in a path, as this system reads paths:
// "/" on POSIX, where '\' is an ordinary character of a name; "\\/" on
// Windows, which takes both. Defined by the system's own Path source.
#pragma once

namespace varnock {

extern const char* const kFolderSeparators;

}  // namespace varnock
